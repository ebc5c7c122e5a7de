#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/html/HtmlOpenElements.h"
#include "platform/html/HtmlPage.h"

namespace platform {

// Links in failure messages as the page wrote them, not as bytes.
void PrintTo(const HtmlLink& link, std::ostream* out) { *out << "{\"" << link.href << "\", \"" << link.text << "\"}"; }

namespace {

// What one page should read as.
struct PageCase {
  std::string html;
  std::optional<std::string> title;
  std::vector<HtmlLink> links;
  std::string text;
};

void expectPages(const std::vector<PageCase>& cases) {
  for (const auto& c : cases) {
    const auto page = HtmlPage::parse(c.html);
    EXPECT_EQ(page.title, c.title) << c.html;
    EXPECT_EQ(page.links, c.links) << c.html;
    EXPECT_EQ(page.text, c.text) << c.html;
  }
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(HtmlPageTest, TitlesAndTextAreasHoldTextNotTags) {
  expectPages({
      {"<title>a<b>b</b>c</title>", "a<b>b</b>c", {}, ""},
      {"<TITLE>x &amp; <i>y</i></TiTlE >after", "x & <i>y</i>", {}, "after"},
      {"<title>a</titlex>b</title>c", "a</titlex>b", {}, "c"},
      {"<title>open <a href=/x>x", "open <a href=/x>x", {}, ""},
      {"<textarea><a href=\"/t\">t</a></textarea>after", std::nullopt, {}, "after"},
      {"<textarea>&lt;<p>x</p></textarea><a href=/u>u</a>", std::nullopt, {{"/u", "u"}}, "u"},
      {"<script>'<a href=\"/s\">'</script><a href=/k>k</a>", std::nullopt, {{"/k", "k"}}, "k"},
  });
}

// Old pages hid their scripts from old browsers in a comment, and wrote scripts out from
// them: browsers read on past a "</script>" that ends a script written out inside such a
// comment, and so does the reader; a style or a title knows no such thing.
TEST(HtmlPageTest, AScriptEndsAsBrowsersEndIt) {
  expectPages({
      {"<script><!-- document.write('<script src=\"x.js\"></script>'); //--></script>after", std::nullopt, {}, "after"},
      {"<script><!--<script></script>x</script>after", std::nullopt, {}, "after"},
      {"<script><!--<SCRIPT>a</Script\n>b</script>after", std::nullopt, {}, "after"},
      {"<script><!--<script>--></script>after", std::nullopt, {}, "after"},
      {"<script><!--<script>--!></script>x</script>after", std::nullopt, {}, "after"},
      {"<script><!--</script>after", std::nullopt, {}, "after"},
      {"<script><!--><script></script>after", std::nullopt, {}, "after"},
      {"<script><!---><script></script>after", std::nullopt, {}, "after"},
      {"<script><!--<scripts></script>after", std::nullopt, {}, "after"},
      {"<script><!--<script/></scriptx>a</script>b</script>after", std::nullopt, {}, "after"},
      {"<script>a<script>b</script>after", std::nullopt, {}, "after"},
      {"<script><!-- <script> </script> <a href=/x>x</a>", std::nullopt, {}, ""},
      {"<script><!--<script>- -><a href=/x>x</a>", std::nullopt, {}, ""},
      {"<style><!--<script></style>after", std::nullopt, {}, "after"},
      {"<title><!--<script></title>after", "<!--<script>", {}, "after"},
      {"<script><!--<script>--></script><a href=/y>y</a>", std::nullopt, {{"/y", "y"}}, "y"},
  });
}

TEST(HtmlPageTest, ANulByteLosesNothingAroundIt) {
  using namespace std::string_literals;
  expectPages({
      {"&amp;\0<a href=\"/h\">h</a> after"s, std::nullopt, {{"/h", "h"}}, "& h after"},
      {"x&#65;\0y"s, std::nullopt, {}, "xA y"},
      {"<p\0q>text</p\0q> after"s, std::nullopt, {}, "text after"},
      {"<title>a\0b</title>body"s, "a b", {}, "body"},
      {"<a href=\"/a\0b\">l\0m</a> after"s, std::nullopt, {{"/a\uFFFDb", "l m"}}, "l m after"},
  });
}

// The bound is on what is shown: the indentation of an ordinary page is no part of it.
TEST(HtmlPageTest, TheBoundHoldsTheTextShownNotTheWhitespaceAroundIt) {
  const std::string indented = repeated(std::string(59, ' ') + "<div>\n", 3000);
  ASSERT_GT(indented.size(), 4 * HtmlPage::maximumTextCharacters);
  expectPages({
      {indented + "<p>first words</p>", std::nullopt, {}, "first words"},
      {"<title>" + std::string(20000, '\n') + "活动\n\n</title>", "活动", {}, ""},
      {"<a href=/x>" + indented + "go</a>", std::nullopt, {{"/x", "go"}}, "go"},
  });
  const auto page = HtmlPage::parse(std::string(20000, ' ') + repeated("abc\n\n", 2000));
  EXPECT_GE(page.text.size(), HtmlPage::maximumTextCharacters - 1) << "filled up to the bound";
  EXPECT_LE(page.text.size(), HtmlPage::maximumTextCharacters);
  EXPECT_EQ(page.text.substr(0, 8), "abc abc ");
  EXPECT_NE(page.text.back(), ' ');
}

// The bound counts characters, so a page in Chinese shows as much text as one in English;
// a character is kept whole or not at all.
TEST(HtmlPageTest, TheBoundCountsCharactersNotBytes) {
  const std::size_t bound = HtmlPage::maximumTextCharacters;
  const std::string words = repeated("中文 ", 3000);  // 6,000 characters and 3,000 spaces
  const std::string shown = repeated("中文 ", static_cast<int>(bound / 3)) + "中";  // 4,096 characters
  ASSERT_EQ(shown.size(), 7 * (bound / 3) + 3);
  expectPages({
      {"<title>" + words + "</title>", shown, {}, ""},
      {"<p>" + words, std::nullopt, {}, shown},
      {"<a href=/x>" + words + "</a>", std::nullopt, {{"/x", shown}}, shown},
      {std::string(bound - 1, 'a') + " 中", std::nullopt, {}, std::string(bound - 1, 'a')},
      {std::string(bound - 1, 'a') + "\U0001D504", std::nullopt, {}, std::string(bound - 1, 'a') + "\U0001D504"},
      {std::string(bound, 'a') + "\U0001D504", std::nullopt, {}, std::string(bound, 'a')},
  });
}

TEST(HtmlPageTest, CharacterReferencesOfAnyLength) {
  expectPages({
      {"&#65&#x42;&#X43; &#0065; &#x000000041;", std::nullopt, {}, "ABC A A"},
      {"&thetasym; &thetasymx; &#x; &#; &", std::nullopt, {}, "\u03D1 &thetasymx; &#x; &#; &"},
      {"<a href='/x?a=1&copy=2&amp;b=&lt;'>c</a>", std::nullopt, {{"/x?a=1&copy=2&b=<", "c"}}, "c"},
  });
  std::string longReference(100000, 'a');
  longReference.front() = '&';
  longReference.back() = ';';
  const auto longName = HtmlPage::parse(longReference);
  EXPECT_EQ(longName.text.size(), HtmlPage::maximumTextCharacters);
  EXPECT_EQ(longName.text.substr(0, 3), "&aa");
}

// A number that names no character stands for U+FFFD, however large it is: its value is
// held past every character rather than left to wrap around to a small one.
TEST(HtmlPageTest, NumbersThatNameNoCharacterReadAsTheReplacementCharacter) {
  expectPages({
      {"a&#0;b&#x0;c&#xD800;d&#57343;e", std::nullopt, {}, "a\uFFFDb\uFFFDc\uFFFDd\uFFFDe"},
      {"a&#x110000;b&#1114112;c&#x10FFFF;d", std::nullopt, {}, "a\uFFFDb\uFFFDc\U0010FFFFd"},
      {"a&#99999999999999999999999;b&#x1000000000000041;c", std::nullopt, {}, "a\uFFFDb\uFFFDc"},
      {"&#4294967361; &#x100000041; &#8589934657;", std::nullopt, {}, "\uFFFD \uFFFD \uFFFD"},
      {"<a href='/&#0;/&#4294967361;'>x</a>", std::nullopt, {{"/\uFFFD/\uFFFD", "x"}}, "x"},
  });
}

// Pages written in windows-1252 mean its characters by the numbers Unicode gives to
// control characters; the numbers it leaves unused stand for themselves.
TEST(HtmlPageTest, NumbersOfControlCharactersReadAsWindows1252) {
  expectPages({
      {"don&#146;t &#147;quoted&#148; &#128;5 &#x85; &#x9f;", std::nullopt, {}, "don\u2019t \u201Cquoted\u201D \u20AC5 \u2026 \u0178"},
      {"&#130;&#138;&#142;&#152;&#153;&#158;", std::nullopt, {}, "\u201A\u0160\u017D\u02DC\u2122\u017E"},
      {"&#129;&#141;&#143;&#144;&#157; &#127;&#160;", std::nullopt, {}, "\u0081\u008D\u008F\u0090\u009D \u007F\u00A0"},
      {"<a href='/?q=&#150;'>x</a>", std::nullopt, {{"/?q=\u2013", "x"}}, "x"},
  });
}

// Every name of HTML's table, some standing for two characters; the legacy names also
// without their ';', the longest name the text starts with winning.
TEST(HtmlPageTest, NamedReferencesAsBrowsersReadThem) {
  expectPages({
      {"&hellip; &rarrw; &Afr; &NotEqualTilde; &fjlig;", std::nullopt, {}, "\u2026 \u219D \U0001D504 \u2242\u0338 fj"},
      {"&CounterClockwiseContourIntegral;|&CounterClockwiseContourIntegrall;", std::nullopt, {},
       "\u2233|&CounterClockwiseContourIntegrall;"},
      {"&copy 2024 &nbsp;&nbspx &amp &AMP; &lt3 &gtx", std::nullopt, {}, "\u00A9 2024 \u00A0\u00A0x & & <3 >x"},
      {"&notit; &notin; &notin &not;in &copy=2", std::nullopt, {}, "\u00ACit; \u2209 \u00ACin \u00ACin \u00A9=2"},
      {"&frac34; &frac345 &frac3 &Amp; &ampfoo; &hellip", std::nullopt, {}, "\u00BE \u00BE5 &frac3 &Amp; &foo; &hellip"},
  });
}

// In an address a legacy name without its ';' is kept as written where a letter, a digit or
// '=' follows it, as query parameters are written; elsewhere it reads as in text.
TEST(HtmlPageTest, LegacyNamesInAttributeValuesStayAsWrittenBeforeLettersDigitsAndEquals) {
  const struct {
    std::string href;
    std::string read;
  } cases[] = {
      {"/x?a=1&copy=2", "/x?a=1&copy=2"},
      {"/x?a=1&copy2", "/x?a=1&copy2"},
      {"/x?a=1&copyx", "/x?a=1&copyx"},
      {"/x?&notit=1&notit;", "/x?&notit=1&notit;"},
      {"/x?&copy;=2&copy-2&copy", "/x?\u00A9=2\u00A9-2\u00A9"},
      {"/x?a&amp;b&amp=c&ampc&AMP;d", "/x?a&b&amp=c&ampc&d"},
      {"/x?&lt;&gt=&gt", "/x?<&gt=>"},
  };
  for (const auto& c : cases) {
    const auto page = HtmlPage::parse("<a href='" + c.href + "'>x</a><base href=\"" + c.href + "\">");
    ASSERT_EQ(page.links.size(), 1u) << c.href;
    EXPECT_EQ(page.links[0].href, c.read) << c.href;
    EXPECT_EQ(page.baseHref, c.read) << c.href;
  }
  EXPECT_EQ(HtmlPage::parse("&copy=2").text, "\u00A9=2") << "in text the name is read";
}

// However deep the elements nest, an end tag that closes none of them is passed over and
// the text around it kept, and a link still ends with the element it lies in.
TEST(HtmlPageTest, EndTagsMatchingNoOpenElementUnderDeepNesting) {
  const int depth = 2 * static_cast<int>(HtmlOpenElements::maximumDepth);
  expectPages({
      {repeated("<div>", depth) + "inside" + repeated("</span>", depth) + "<a href=/after>after</a>",
       std::nullopt,
       {{"/after", "after"}},
       "inside after"},
      {repeated("<b>", depth) + "x" + repeated("</x>", depth) + "y", std::nullopt, {}, "xy"},
      {repeated("<div>", depth) + "<a href=/deep>deep" + repeated("</div>", depth) + "after",
       std::nullopt,
       {{"/deep", "deep"}},
       "deep after"},
      {"<div><a href=/in>in<b>bold</b></div>out", std::nullopt, {{"/in", "in bold"}}, "in bold out"},
      {"<a href=/1>one<div>two</div>three</a>four", std::nullopt, {{"/1", "one two three"}}, "one two three four"},
      {"<a href=/1>one<a name=x>two</a>three", std::nullopt, {{"/1", "one"}}, "one two three"},
      {"a<br>b<img src=x></img>c<hr/>d", std::nullopt, {}, "a b c d"},
  });
}

TEST(HtmlPageTest, DeclarationsAndStrayMarksAreNotText) {
  expectPages({
      {"<!DOCTYPE html>x<?xml y ?>z<!x>w", std::nullopt, {}, "xzw"},
      {"x<!--->y<!-->z<!-- a -- b --!>w<!-- open", std::nullopt, {}, "xyzw"},
      {"</>a</ b>c</3>d<3>e", std::nullopt, {}, "acd<3>e"},
      {"<xmp><a href=/x>x</a></xmp>after", std::nullopt, {}, "<a href=/x>x</a> after"},
      {"<iframe><a href=/x>x</a></iframe>after", std::nullopt, {}, "after"},
  });
}

TEST(HtmlPageTest, TheFirstBaseWithAnAddressSetsTheBase) {
  const struct {
    std::string html;
    std::optional<std::string> baseHref;
  } cases[] = {
      {"<a href=z>z</a>", std::nullopt},
      {"<base target=_top><base href=' /other/&amp;x \n'><base href=/third/>", "/other/&x"},
      {"<body><p><base href=/late/></p><a href=z>z</a>", "/late/"},
      {"<base href>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlPage::parse(c.html).baseHref, c.baseHref) << c.html;
}

TEST(HtmlOpenElementsTest, AnEndTagClosesItsInnermostElementAndThoseInside) {
  HtmlOpenElements elements;
  for (const char* name : {"div", "p", "div", "span"}) elements.open(name);
  EXPECT_FALSE(elements.close("b"));
  EXPECT_EQ(elements.depth(), 4u);
  EXPECT_TRUE(elements.close("div"));
  EXPECT_EQ(elements.depth(), 2u);
  EXPECT_FALSE(elements.close("span")) << "closed with the div around it";
  EXPECT_TRUE(elements.close("div"));
  EXPECT_EQ(elements.depth(), 0u);
  EXPECT_FALSE(elements.close("div"));
}

TEST(HtmlOpenElementsTest, NothingIsHeldPastTheDeepestLevel) {
  HtmlOpenElements elements;
  elements.open("section");
  for (std::size_t i = 1; i < HtmlOpenElements::maximumDepth; ++i) elements.open("div");
  elements.open("span");
  EXPECT_EQ(elements.depth(), HtmlOpenElements::maximumDepth);
  EXPECT_FALSE(elements.close("span"));
  EXPECT_TRUE(elements.close("div"));
  EXPECT_EQ(elements.depth(), HtmlOpenElements::maximumDepth - 1);
  EXPECT_TRUE(elements.close("section"));
  EXPECT_EQ(elements.depth(), 0u);
}

}  // namespace
}  // namespace platform
