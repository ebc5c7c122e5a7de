/*
 * Serves the operator's demo content by name: a fixed table of pages, each turned into a small
 * HTML document on request, and a few generated PNG pictures. The activity and banner lists point
 * at page and picture names that the page table and image() answer to, so a name changed in one
 * place must change in the others. Every table is a function-local static built on first call and
 * never changed afterwards, so callers can keep the references they get.
 */
#include "tools/DemoPages.h"

#include <map>

#include "tools/PngImage.h"

namespace appserver {
namespace {

struct Page {
  std::string title;
  std::vector<std::string> paragraphs;
};

// Keys are the names that follow /page/; the banner and activity lists and the coverPage and
// helpPage constants refer to these same keys.
const std::map<std::string, Page>& pages() {
  static const std::map<std::string, Page> all{
      {"help",
       {"帮助",
        {"在“任务”页选择一个钻石开采区，按提示安装并试用应用即可获得钻石。",
         "钻石到账后，在“兑换”页选择兑换项目：宽带上网时间、Q币、话费或支付宝现金。",
         "兑换前请先在“个人资料”页绑定手机号。兑换申请一般在24小时内处理完毕。"}}},
      {"cover", {"开采指南", {"每天都有新的开采区开放，完成任务越多，等级越高。"}}},
      {"activity1", {"新手任务", {"完成任意三个开采任务，额外奖励200钻石。", "奖励在任务完成后自动发放。"}}},
      {"activity2", {"邀请好友", {"每邀请一位好友注册并完成首个任务，你可获得100钻石。"}}},
      {"banner1", {"双倍钻石周", {"本周内完成的任务获得双倍钻石。"}}},
      {"banner2", {"话费兑换上线", {"钻石可直接兑换手机话费，10元起兑。"}}},
      {"banner3", {"支付宝提现", {"实名认证的支付宝账号可兑换现金。"}}},
      {"download", {"下载新版本", {"Ombrix 2.0：开采区更多，兑换更快。"}}},
  };
  return all;
}

}  // namespace

const std::vector<DemoPages::Activity>& DemoPages::activities() {
  static const std::vector<Activity> all{
      {"activity1", "新手任务", "完成三个任务，额外奖励200钻石"},
      {"activity2", "邀请好友", "每邀请一位好友得100钻石"},
  };
  return all;
}

const std::vector<DemoPages::Banner>& DemoPages::banners() {
  static const std::vector<Banner> all{
      {"banner1.png", "banner1"},
      {"banner2.png", "banner2"},
      {"banner3.png", "banner3"},
  };
  return all;
}

// Works byte by byte, so the bytes of multi-byte UTF-8 text pass through unchanged and only five
// ASCII characters are replaced. Example: a&"b becomes a&amp;&quot;b.
std::string escapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> DemoPages::page(const std::string& name, const std::optional<std::string>& userId) {
  const auto it = pages().find(name);
  if (it == pages().end()) return std::nullopt;
  const Page& page = it->second;
  std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escapeHtml(page.title) +
                     "</title></head>\n<body>\n<h1>" + escapeHtml(page.title) + "</h1>\n";
  for (const auto& paragraph : page.paragraphs) html += "<p>" + escapeHtml(paragraph) + "</p>\n";
  // An absent or empty user id adds no line; any other id is escaped, since it comes from the
  // request address.
  if (userId && !userId->empty()) html += "<p>用户ID: " + escapeHtml(*userId) + "</p>\n";
  // Every page but help links to help, so the help page does not link to itself.
  if (name != "help") html += "<p><a href=\"/page/help\">帮助</a></p>\n";
  html += "</body></html>\n";
  return html;
}

// Each name has its own size and colours; the banner names here must match those in banners(), and
// the cover name is the coverImage constant.
std::optional<std::string> DemoPages::image(const std::string& name) {
  if (name == coverImage) return plainPng(320, 125, {0x2b, 0x3a, 0x67}, {0xf2, 0xc1, 0x4e});
  if (name == "banner1.png") return plainPng(320, 60, {0xc0, 0x39, 0x2b}, {0xff, 0xff, 0xff});
  if (name == "banner2.png") return plainPng(320, 60, {0x27, 0xae, 0x60}, {0xff, 0xff, 0xff});
  if (name == "banner3.png") return plainPng(320, 60, {0x29, 0x80, 0xb9}, {0xff, 0xff, 0xff});
  return std::nullopt;
}

}  // namespace appserver
