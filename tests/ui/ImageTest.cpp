/*
 * Tests Image and ImageView against the fixture bundle. It covers reading sizes from PNG and JPEG
 * headers, including @2x files counted at half their pixels, and refusing names that look like
 * paths. Named images are cached per resource path, while a missing name is looked up again each
 * time. Malformed headers give no size, stretchable copies keep their caps, and an ImageView built
 * from an image takes that image's size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/ui/FixtureBundle.h"
#include "tests/ui/UiTest.h"

namespace platform {
namespace {

class ImageTest : public test::UiTest {
 protected:
  // Built after the UiTest base and destroyed before it, so every test here sees the fixture
  // resources and leaves the earlier path behind.
  test::FixtureBundle bundle_;
};

TEST_F(ImageTest, NamedImagesTakeTheirSizeFromTheFile) {
  auto image = Image::named("check_on");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->name(), "check_on");
  EXPECT_EQ(image->size(), (Size{30, 20}));
  auto retina = Image::named("help");  // only help@2x.png: half its pixels
  ASSERT_TRUE(retina);
  // Scale 2 halves the pixel size: 44 pixels give 22 points.
  EXPECT_EQ(retina->size(), (Size{22, 22}));
  EXPECT_EQ(retina->scale(), 2);
  auto jpeg = Image::named("banner");
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->size(), (Size{64, 48}));
  // A name that includes its extension is accepted too.
  EXPECT_TRUE(Image::named("banner.jpg"));
}

TEST_F(ImageTest, MissingOrOddNamesGiveNoImage) {
  // Empty names, relative climbs out of images/ and absolute paths all give no image.
  for (const std::string name : {"no_such_image", "", "../images/check_on", "/etc/passwd"}) {
    EXPECT_FALSE(Image::named(name)) << name;
  }
}

TEST_F(ImageTest, ANamedImageIsReadOnceAndAMissingOneLookedForAgain) {
  // A package of the test's own, whose files can come and go.
  const auto package = AppFolders::tmp() / "image-package";
  std::filesystem::create_directories(package / "images");
  // Changed without clearing the cache; the bundle member restores the fixture path after the
  // test.
  Bundle::mainBundle().setResourcePath(package);
  const auto fixture = std::filesystem::path(OMBRIX_UI_FIXTURES) / "images" / "check_on.png";
  std::filesystem::copy_file(fixture, package / "images" / "once.png");

  auto first = Image::named("once");
  ASSERT_TRUE(first);
  std::filesystem::remove(package / "images" / "once.png");
  // The cached object comes back even though its file is gone.
  EXPECT_EQ(Image::named("once"), first) << "the same image, without reading the file again";

  // A failed lookup is not remembered, so the file copied next is found.
  EXPECT_FALSE(Image::named("later"));
  std::filesystem::copy_file(fixture, package / "images" / "later.png");
  auto later = Image::named("later");
  ASSERT_TRUE(later);
  EXPECT_EQ(later->size(), (Size{30, 20}));

  // Another package is another set of images.
  Bundle::mainBundle().setResourcePath(OMBRIX_UI_FIXTURES);
  // once.png exists only in the test's package, so the fixture package must not return the image
  // cached under the other path.
  EXPECT_FALSE(Image::named("once"));
  std::filesystem::remove_all(package);
}

TEST_F(ImageTest, HeadersAreCheckedBeforeTheyAreTrusted) {
  EXPECT_FALSE(Image::pixelSizeOf(""));
  EXPECT_FALSE(Image::pixelSizeOf("GIF89a"));
  EXPECT_FALSE(Image::pixelSizeOf(std::string("\x89PNG\r\n\x1a\n", 8)));  // cut short
  // The explicit length keeps the embedded zero bytes.
  std::string zeroWide("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\0\0\0\0\x10", 24);
  EXPECT_FALSE(Image::pixelSizeOf(zeroWide));
  EXPECT_FALSE(Image::pixelSizeOf(std::string("\xff\xd8\xff\xda", 4)));           // a scan before any frame
  EXPECT_FALSE(Image::pixelSizeOf(std::string("\xff\xd8\xff\xe0\x00\x01", 6)));   // a length below its own size
  EXPECT_FALSE(Image::pixelSizeOf(std::string("\xff\xd8\xff\xe0\xff\xff", 6)));   // a segment past the end
  // Data that decodes to no image gives no image.
  EXPECT_FALSE(Image::fromData("not an image"));
}

TEST_F(ImageTest, StretchableImagesKeepTheirCaps) {
  auto image = Image::named("check_on");
  ASSERT_TRUE(image);
  // Returns a new image; the original stays as it was.
  auto stretched = image->stretchableImage(15, 10);
  EXPECT_EQ(stretched->leftCapWidth(), 15);
  EXPECT_EQ(stretched->topCapHeight(), 10);
  EXPECT_TRUE(stretched->isStretchable());
  EXPECT_EQ(stretched->size(), image->size());
  EXPECT_FALSE(image->isStretchable());  // the original is unchanged
  // For the 30-point-wide image, 14 equals 30 − 15 − 1.
  EXPECT_EQ(stretched->capInsets()->right, 14);
}

TEST_F(ImageTest, AnImageViewIsAsLargeAsItsImageWhenMadeFromIt) {
  // The view takes its frame size from the 30 by 20 image, and it starts with user interaction
  // disabled.
  auto view = std::make_shared<ImageView>(Image::named("check_off"));
  EXPECT_EQ(view->frame(), Rect(0, 0, 30, 20));
  EXPECT_FALSE(view->isUserInteractionEnabled());
}

}  // namespace
}  // namespace platform
