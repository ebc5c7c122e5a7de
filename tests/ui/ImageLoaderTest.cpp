/*
 * Tests ImageLoader against a local FakeServer. Each test gets its own cache folder, a 320 by 125
 * image view and a named placeholder image. The tests show the placeholder at once, finished
 * images arriving later on the main run loop, memory and disk caching, views sharing one download,
 * cancellation when a view is cancelled or reused, and what happens when a view or the loader goes
 * away. ReplyGate holds a reply back so a test can act while a request is still in flight, and
 * settle() waits until no download remains.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ImageLoader.h"
#include "tests/support/FakeServer.h"
#include "tests/support/RequestsOut.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

using testsupport::FakeReply;
using testsupport::FakeServer;
using testsupport::ReplyGate;
using test::UiTest;

// The head of a PNG of the given size: all that the image reader looks at.
std::string png(unsigned width, unsigned height) {
  // The explicit length keeps the embedded zero bytes, which the C-string constructor would stop
  // at.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (unsigned value : {width, height}) {
    // Each dimension is written as four bytes, most significant first; 640 gives 0, 0, 2, 128.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
  bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return bytes;
}

// Served with status text and an image content type, so only the body decides whether it decodes.
FakeReply image(unsigned width, unsigned height) { return FakeReply::text(png(width, height), "image/png"); }

class ImageLoaderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A folder named after the test keeps each test's disk cache apart from the others.
    folder = AppFolders::caches() / ("ImageLoaderTest-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    loader = std::make_unique<ImageLoader>(folder);
    // The placeholder has its own name, so shown() tells it apart from a downloaded image.
    placeholder = std::make_shared<Image>("ad_sample", Size{320, 125});
    view = ImageView::make(Rect(0, 0, 320, 125));
  }
  void TearDown() override {
    // The loader is destroyed before its folder is removed.
    loader.reset();
    std::filesystem::remove_all(folder);
    UiTest::TearDown();
  }
  void settle() {
    // Fails the test if downloads are still running after kWait. pump() then turns the main loop
    // once more, so the checks that follow see what the finished downloads queued there.
    ASSERT_TRUE(RunLoop::main().runUntil([this] { return loader->downloadCount() == 0; }, kWait));
    RunLoop::main().pump();
  }
  // Downloaded images carry their URL as their name, so a view's content can be compared to an
  // address.
  std::string shown(const std::shared_ptr<ImageView>& v) const { return v->image() ? v->image()->name() : "(none)"; }

  FakeServer server;
  std::filesystem::path folder;
  std::unique_ptr<ImageLoader> loader;
  ImagePtr placeholder;
  std::shared_ptr<ImageView> view;
};

TEST_F(ImageLoaderTest, PlaceholderAtOnceThenTheImageOnTheRunLoop) {
  server.reply("/cover.png", image(640, 250));
  loader->setImageWithURL(view, server.url("/cover.png"), placeholder);
  // The placeholder is set synchronously, before any reply arrives.
  EXPECT_EQ(shown(view), "ad_sample");
  settle();
  EXPECT_EQ(shown(view), server.url("/cover.png"));
  EXPECT_EQ(view->image()->size(), (Size{640, 250}));
  // A successful download is also written to the disk cache.
  EXPECT_TRUE(std::filesystem::exists(loader->cache().fileForURL(server.url("/cover.png"))));
}

TEST_F(ImageLoaderTest, CachedImagesComeAtOnceFromMemoryThenFromDisk) {
  server.reply("/cover.png", image(10, 10));
  loader->setImageWithURL(view, server.url("/cover.png"), placeholder);
  settle();
  auto second = ImageView::make();
  loader->setImageWithURL(second, server.url("/cover.png"), placeholder);
  EXPECT_EQ(shown(second), server.url("/cover.png")) << "from memory, without waiting";

  loader = std::make_unique<ImageLoader>(folder);  // a new run of the app
  auto third = ImageView::make();
  loader->setImageWithURL(third, server.url("/cover.png"));
  EXPECT_EQ(shown(third), server.url("/cover.png")) << "from disk";
  // Only the first view caused a request; the other two were served from the caches.
  EXPECT_EQ(server.requestsTo("/cover.png").size(), 1u);
}

TEST_F(ImageLoaderTest, AFailedLoadLeavesThePlaceholderAndMayBeTriedAgain) {
  // A 404 reply counts as a failure.
  server.reply("/cover.png", FakeReply::text("not found", "text/plain", 404));
  loader->setImageWithURL(view, server.url("/cover.png"), placeholder);
  settle();
  EXPECT_EQ(shown(view), "ad_sample");
  // A successful reply whose bytes do not decode as an image fails too.
  server.reply("/cover.png", FakeReply::text("<html>an error page</html>", "text/html"));
  loader->setImageWithURL(view, server.url("/cover.png"), placeholder);
  settle();
  EXPECT_EQ(shown(view), "ad_sample") << "bytes that are no image";
  // Nothing is written to disk for a failed load.
  EXPECT_FALSE(std::filesystem::exists(loader->cache().fileForURL(server.url("/cover.png"))));
  server.reply("/cover.png", image(4, 4));
  loader->setImageWithURL(view, server.url("/cover.png"), placeholder);
  settle();
  EXPECT_EQ(shown(view), server.url("/cover.png"));
  // Three requests in all: failures are not remembered, so each call fetches again.
  EXPECT_EQ(server.requestsTo("/cover.png").size(), 3u);
}

TEST_F(ImageLoaderTest, NoAddressShowsThePlaceholderOrNothing) {
  // With no address the placeholder is shown; with an empty address and no placeholder the view
  // ends up empty.
  loader->setImageWithURL(view, std::nullopt, placeholder);
  EXPECT_EQ(shown(view), "ad_sample");
  loader->setImageWithURL(view, std::string(), nullptr);
  EXPECT_EQ(shown(view), "(none)");
  // The text "(null)" is passed as an address; once downloads settle, only the placeholder is
  // shown.
  loader->setImageWithURL(view, "(null)", placeholder);
  settle();
  EXPECT_EQ(shown(view), "ad_sample");
}

TEST_F(ImageLoaderTest, ANewAddressCancelsTheEarlierLoadOfTheSameView) {
  const auto slow = std::make_shared<ReplyGate>();
  server.reply("/slow.png", image(1, 1).heldAt(slow));
  server.reply("/fast.png", image(2, 2));
  loader->setImageWithURL(view, server.url("/slow.png"), placeholder);
  // Waits until the server has received the request, so the cancellation below hits a request that
  // is in flight.
  ASSERT_TRUE(slow->waitForArrivals(1, kWait));
  loader->setImageWithURL(view, server.url("/fast.png"), placeholder);
  EXPECT_EQ(loader->downloadCount(), 1u) << "the slow download had no other view and stopped";
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), 1u) << "its request was cancelled";
  settle();
  EXPECT_EQ(shown(view), server.url("/fast.png"));
  // The earlier address answers only now, after the later one; once the server has sent it
  // and no request is out, a reply the loader had kept waiting for has been delivered.
  slow->open();
  ASSERT_TRUE(slow->waitForPassed(1, kWait));
  ASSERT_TRUE(testsupport::waitUntilNoRequestIsOut(kWait));
  EXPECT_EQ(shown(view), server.url("/fast.png")) << "a reused view never shows the earlier address";
}

TEST_F(ImageLoaderTest, AReusedViewWaitingForItsNewAddressIgnoresTheOldOne) {
  // The new address answers only once the old one has been delivered.
  const auto later = std::make_shared<ReplyGate>();
  server.reply("/a.png", image(1, 1));
  // /b.png is held back until the gate opens, while /a.png is answered at once.
  server.reply("/b.png", image(2, 2).heldAt(later));
  auto other = ImageView::make();
  loader->setImageWithURL(view, server.url("/a.png"));
  loader->setImageWithURL(other, server.url("/a.png"));  // keeps the download of /a.png going
  loader->setImageWithURL(view, server.url("/b.png"));   // the cell is reused for /b.png
  // view was moved to /b.png and had no placeholder, so it stays empty while other gets /a.png.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return other->image() != nullptr; }, kWait));
  EXPECT_EQ(shown(view), "(none)") << "still waiting for /b.png";
  later->open();
  settle();
  EXPECT_EQ(shown(view), server.url("/b.png"));
  EXPECT_EQ(shown(other), server.url("/a.png"));
}

TEST_F(ImageLoaderTest, ViewsAskingForTheSameAddressShareOneDownload) {
  const auto gate = std::make_shared<ReplyGate>();
  server.reply("/shared.png", image(3, 3).heldAt(gate));
  auto second = ImageView::make();
  loader->setImageWithURL(view, server.url("/shared.png"));
  loader->setImageWithURL(second, server.url("/shared.png"));
  // Both views wait on a single download.
  EXPECT_EQ(loader->downloadCount(), 1u);
  EXPECT_EQ(loader->pendingViewCount(), 2u);
  gate->open();
  settle();
  EXPECT_EQ(shown(view), server.url("/shared.png"));
  EXPECT_EQ(shown(second), server.url("/shared.png"));
  EXPECT_EQ(server.requestsTo("/shared.png").size(), 1u);
  EXPECT_EQ(loader->pendingViewCount(), 0u);
}

TEST_F(ImageLoaderTest, CancellingKeepsWhatTheViewShows) {
  const auto gate = std::make_shared<ReplyGate>();
  server.reply("/slow.png", image(1, 1).heldAt(gate));
  loader->setImageWithURL(view, server.url("/slow.png"), placeholder);
  ASSERT_TRUE(gate->waitForArrivals(1, kWait));
  // Happens while the request is held at the gate.
  loader->cancelImageLoad(*view);
  EXPECT_EQ(loader->downloadCount(), 0u);
  EXPECT_EQ(HttpClient::pendingRequestCountOfAllClients(), 0u) << "its request was cancelled";
  gate->open();
  ASSERT_TRUE(gate->waitForPassed(1, kWait));
  ASSERT_TRUE(testsupport::waitUntilNoRequestIsOut(kWait));
  // The reply that came after cancellation did not replace the placeholder.
  EXPECT_EQ(shown(view), "ad_sample");
}

TEST_F(ImageLoaderTest, AViewFreedWhileWaitingIsSkipped) {
  const auto gate = std::make_shared<ReplyGate>();
  server.reply("/slow.png", image(1, 1).heldAt(gate));
  loader->setImageWithURL(view, server.url("/slow.png"), placeholder);
  // The test drops the only reference it holds to the view while its download is waiting.
  view.reset();
  gate->open();
  settle();
  // No entry for the freed view remains after the reply is handled.
  EXPECT_EQ(loader->pendingViewCount(), 0u);
}

TEST_F(ImageLoaderTest, ALoaderGoneDeliversNothing) {
  const auto gate = std::make_shared<ReplyGate>();
  server.reply("/slow.png", image(1, 1).heldAt(gate));
  loader->setImageWithURL(view, server.url("/slow.png"), placeholder);
  ASSERT_TRUE(gate->waitForArrivals(1, kWait));
  // The loader is destroyed while its request is still held at the gate.
  loader.reset();
  gate->open();
  ASSERT_TRUE(gate->waitForPassed(1, kWait));
  ASSERT_TRUE(testsupport::waitUntilNoRequestIsOut(kWait));
  // The reply that arrived after the loader was gone changed nothing on the view.
  EXPECT_EQ(shown(view), "ad_sample");
}

// The cache file is written by hand, in the layout the loader reads: an address on the first line,
// then the image bytes.
TEST_F(ImageLoaderTest, ACorruptOrForeignCacheFileIsDroppedAndFetchedAgain) {
  server.reply("/cover.png", image(5, 5));
  const auto file = loader->cache().fileForURL(server.url("/cover.png"));
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary);
    // The address names another URL, so the valid 9 by 9 image after it must not be used.
    out << "http://elsewhere/other.png\n" << png(9, 9);
  }
  loader->setImageWithURL(view, server.url("/cover.png"), placeholder);
  EXPECT_EQ(shown(view), "ad_sample") << "another address's file is not this image";
  settle();
  EXPECT_EQ(view->image()->size(), (Size{5, 5}));
  {
    // The cached file is replaced with bytes that are no image.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "junk";
  }
  // A fresh loader has an empty memory cache, so it has to read the junk file from disk.
  loader = std::make_unique<ImageLoader>(folder);
  auto fresh = ImageView::make();
  loader->setImageWithURL(fresh, server.url("/cover.png"));
  settle();
  EXPECT_EQ(fresh->image()->size(), (Size{5, 5}));
  // One fetch for the foreign file and one for the junk file.
  EXPECT_EQ(server.requestsTo("/cover.png").size(), 2u);
}

TEST_F(ImageLoaderTest, MemoryKeepsOnlyTheLatestImages) {
  ImageCache cache(folder);
  for (std::size_t i = 0; i < ImageCache::memoryCapacity + 1; ++i) {
    const std::string url = "http://x/" + std::to_string(i);
    cache.store(url, Image::fromData(png(1, 1), url), png(1, 1));
  }
  EXPECT_EQ(cache.imageFromMemory("http://x/0"), nullptr);
  EXPECT_NE(cache.imageFromMemory("http://x/1"), nullptr);
  // imageForURL falls back to the file written by store.
  EXPECT_NE(cache.imageForURL("http://x/0"), nullptr) << "still on disk";
  cache.clearDisk();
  cache.clearMemory();
  // With both caches cleared, an address that was stored before is found nowhere.
  EXPECT_EQ(cache.imageForURL("http://x/3"), nullptr);
}

}  // namespace
}  // namespace platform
