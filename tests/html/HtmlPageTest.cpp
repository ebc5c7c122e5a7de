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

// Inside an SVG picture or a MathML formula, a title, a style, a script or a text area is
// an element like any other, and a tag that closes itself opens nothing: what follows is
// the page's again. What a browser does not show of them, the reader does not either.
TEST(HtmlPageTest, SvgAndMathMlAreReadByTheirOwnRules) {
  expectPages({
      {"<svg><title/><path/></svg><p>Hello <a href=/x>x</a></p>", std::nullopt, {{"/x", "x"}}, "Hello x"},
      {"<svg><style/></svg><p>after <a href=/y>y</a>", std::nullopt, {{"/y", "y"}}, "after y"},
      {"<SVG><Title/><script/><textarea/></SVG>after<title>Page</title>", "Page", {}, "after"},
      {"<svg><title>Icon</title><path d='M0 0'/></svg>text<title>Page</title>", "Page", {}, "text"},
      {"<svg><style>.a{fill:red}</style><script>var a = 1;</script><desc>Words</desc><metadata>m</metadata>"
       "<text>Label</text></svg>",
       std::nullopt, {}, "Label"},
      {"<svg><textarea><a href=/t>t</a></textarea></svg>after", std::nullopt, {{"/t", "t"}}, "t after"},
      {"<math><mi>x</mi><mo>=</mo><mn>1</mn><style>s</style><title>T</title></math>", std::nullopt, {}, "x = 1 s T"},
      {"<math><semantics><mi>x</mi><annotation>x^1</annotation><annotation-xml>y</annotation-xml></semantics></math>",
       std::nullopt, {}, "x"},
      {"<svg/><title>Page</title>", "Page", {}, ""},
      {"<math/><textarea>a<b>b</b></textarea>after", std::nullopt, {}, "after"},
      {"<svg><path d=M0/>in path</path><title>T</title></svg>after", std::nullopt, {}, "in path after"},
      {"<svg><title a='x/'>hidden</title></svg>shown", std::nullopt, {}, "shown"},
      {"<svg><title>a<b>b</b></title></svg>c", std::nullopt, {}, "c"},
  });
}

// A tag that HTML's text and layout are made of leaves the SVG or MathML content it stands
// in, as in browsers; so does an end tag of an HTML element around that content.
TEST(HtmlPageTest, TagsThatLeaveSvgAndMathMl) {
  expectPages({
      {"<svg><g><div>in div<title>T</title></div></g></svg>", "T", {}, "in div"},
      {"<svg><font color=red><title>T</title></font></svg>", "T", {}, ""},
      {"<svg><font face=serif size=2><title>T</title>", "T", {}, ""},
      {"<svg><font><title>T</title></font></svg>after", std::nullopt, {}, "after"},
      {"<math><mrow><p>x<textarea><b>y</b></textarea>", std::nullopt, {}, "x"},
      {"<svg><g><B>bold</B><title>T</title>", "T", {}, "bold"},
      {"<svg><g><h6>h</h6><ul><li>l</ul><title>T</title>", "T", {}, "h l"},
      {"<svg><g></p><title>T</title>", "T", {}, ""},
      {"<svg><g></br><title>T</title>", "T", {}, ""},
      {"<div><svg><g></div><title>T</title>", "T", {}, ""},
      {"<div><a href=/d>d<svg><g>g</div>after", std::nullopt, {{"/d", "d g"}}, "d g after"},
      {"<svg><g></x></svg><title>T</title>", "T", {}, ""},
      {"<svg><g></SVG><title>T</title>", "T", {}, ""},
      {"<svg><foreignObject><p>x</p></foreignObject><title>T</title></svg>", std::nullopt, {}, "x"},
      {"<svg><foreignObject><svg><g></foreignObject><title>T</title></svg>", std::nullopt, {}, ""},
      {"<svg><foreignObject><div></svg><title>T</title>", "T", {}, ""},
      {"<div><svg><desc><p>x</div>y", std::nullopt, {}, ""},
      {"<div><svg><g><p>x</div>y", std::nullopt, {}, "x y"},
  });
}

// Inside an SVG foreignObject, desc or title, MathML's mi, mo, mn, ms and mtext, and an
// annotation-xml that says it holds HTML, the page's tags are HTML's again, so a text area
// or a title holds text once more.
TEST(HtmlPageTest, HtmlRulesHoldAgainInsideIntegrationPoints) {
  expectPages({
      {"<svg><foreignObject><textarea><b>x</b></textarea><p>y</p></foreignObject></svg>", std::nullopt, {}, "y"},
      {"<svg><foreignObject><title>T</title></foreignObject></svg>", "T", {}, ""},
      {"<math><mi><textarea><a href=/m>m</a></textarea></mi></math>after", std::nullopt, {}, "after"},
      {"<math><mtext><b>x</b><title>T</title></mtext></math>", "T", {}, "x"},
      {"<math><mi><mglyph/><title>T</title></mi></math>", "T", {}, ""},
      {"<math><mi><mglyph><title>T</title></mglyph></mi></math>", std::nullopt, {}, "T"},
      {"<math><annotation-xml encoding=\"TEXT/HTML\"><title>T</title></annotation-xml></math>", "T", {}, ""},
      {"<math><annotation-xml encoding='application/xhtml+xml'><title>T</title></annotation-xml></math>", "T", {}, ""},
      {"<math><annotation-xml><title>T</title></annotation-xml></math>", std::nullopt, {}, ""},
      {"<math><annotation-xml encoding=text/plain><title>T</title></annotation-xml></math>", std::nullopt, {}, ""},
      {"<math><annotation-xml><svg><foreignObject><title>T</title>", "T", {}, ""},
      {"<math><mi><svg><title>T</title></svg></mi></math>", std::nullopt, {}, ""},
  });
}

// "<![CDATA[" starts text in SVG and MathML, up to "]]>" or the end of the page; in HTML
// it is a declaration, passed over up to its '>'.
TEST(HtmlPageTest, CharacterDataIsTextInSvgAndMathMl) {
  expectPages({
      {"<svg><text><![CDATA[a<b>&amp;]]></text></svg>after", std::nullopt, {}, "a<b>&amp; after"},
      {"<math><mi><![CDATA[x<y]]></mi></math>", std::nullopt, {}, "x<y"},
      {"<svg><foreignObject><![CDATA[z]]></foreignObject></svg>", std::nullopt, {}, "z"},
      {"<svg><text><![CDATA[a</text></svg><p>b]]", std::nullopt, {}, "a</text></svg><p>b]]"},
      {"<svg><text><![CDATA[]]]]]>x</text></svg>", std::nullopt, {}, "]]]x"},
      {"<p><![CDATA[x]]>y</p>", std::nullopt, {}, "y"},
      {"<svg><foreignObject><p><![CDATA[x]]>y</p></foreignObject></svg>", std::nullopt, {}, "y"},
      {"<svg><![cdata[x]]>y</svg>", std::nullopt, {}, "y"},
  });
}

// An SVG <a> with an address is a link as an HTML one is, by SVG 2's href or SVG 1's
// xlink:href.
TEST(HtmlPageTest, SvgLinks) {
  expectPages({
      {"<svg><a href=\"/s\"><text>Go</text></a></svg>after", std::nullopt, {{"/s", "Go"}}, "Go after"},
      {"<svg><a xlink:href=\"/old?a=1&amp;b=2\"><text>Old</text></a><text>out</text></svg>", std::nullopt,
       {{"/old?a=1&b=2", "Old"}}, "Old out"},
      {"<svg><a href=/x/>in</a></svg>", std::nullopt, {{"/x/", "in"}}, "in"},
      {"<svg><a href='/x'/>out</svg>", std::nullopt, {{"/x", ""}}, "out"},
      {"<svg><a><text>none</text></a></svg>", std::nullopt, {}, "none"},
      {"<svg><a href=/g><text>g<p>after", std::nullopt, {{"/g", "g"}}, "g after"},
  });
}

// SVG nested past the deepest level the reader holds is still read as SVG, and its end
// tags close what it holds.
TEST(HtmlPageTest, SvgNestedPastTheDeepestLevel) {
  const int depth = 2 * static_cast<int>(HtmlOpenElements::maximumDepth);
  expectPages({
      {repeated("<svg>", depth) + "<title/>x" + repeated("</svg>", depth) + "<title>T</title>", "T", {}, "x"},
      {repeated("<math>", depth) + "<textarea/>y" + repeated("</math>", depth) + "<textarea>z</textarea>", std::nullopt,
       {}, "y"},
      {repeated("<div><svg>", depth) + "<p>x</p>" + repeated("</svg></div>", depth) + "<title>T</title>", "T", {}, "x"},
      {repeated("<svg>", depth) + "<a href=/deep>deep</a>after", std::nullopt, {{"/deep", "deep"}}, "deep after"},
  });
}

// Browsers read </br> as <br>, and a </p> with no paragraph open as an empty paragraph:
// both part the words around them. Other end tags that close nothing are not there.
TEST(HtmlPageTest, EndTagsOfALineBreakOrAParagraphThatIsNotOpenPartTheWords) {
  expectPages({
      {"a</br>b</BR >c</br/>d", std::nullopt, {}, "a b c d"},
      {"a</p>b<div>c</P>d</div>", std::nullopt, {}, "a b c d"},
      {"<a href=/x>a</br>b</p>c</a>", std::nullopt, {{"/x", "a b c"}}, "a b c"},
      {"<p><svg><foreignObject>a</p>b", std::nullopt, {}, "a b"},
      {"<math><mi>a</br>b</mi></math>", std::nullopt, {}, "a b"},
      {"a</div>b</span>c</x>d", std::nullopt, {}, "abcd"},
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

TEST(HtmlOpenElementsTest, EndTagsInForeignContentCloseForeignElementsFirst) {
  HtmlOpenElements elements;
  elements.open("div");
  elements.open("svg", HtmlNamespace::svg);
  elements.open("g", HtmlNamespace::svg);
  EXPECT_EQ(elements.currentNamespace(), HtmlNamespace::svg);
  EXPECT_TRUE(elements.readsInForeignContent("title"));
  EXPECT_FALSE(elements.close("g")) << "HTML's rules close HTML elements only";
  EXPECT_TRUE(elements.closeForeign("g"));
  EXPECT_EQ(elements.depth(), 2u);
  elements.open("foreignobject", HtmlNamespace::svg, true);
  EXPECT_FALSE(elements.readsInForeignContent("title"));
  elements.open("p");
  EXPECT_FALSE(elements.close("div")) << "not past the integration point";
  EXPECT_FALSE(elements.closeForeign("svg")) << "not from inside HTML content";
  EXPECT_EQ(elements.depth(), 4u);
  EXPECT_TRUE(elements.close("p"));
  EXPECT_FALSE(elements.closeForeign("div")) << "not past the integration point either";
  EXPECT_TRUE(elements.closeForeign("foreignobject"));
  EXPECT_TRUE(elements.closeForeign("div")) << "an HTML element around the foreign ones";
  EXPECT_EQ(elements.depth(), 0u);
}

TEST(HtmlOpenElementsTest, LeavingForeignContentStopsAtHtmlOrAnIntegrationPoint) {
  HtmlOpenElements elements;
  elements.open("div");
  elements.open("math", HtmlNamespace::mathMl);
  elements.open("mi", HtmlNamespace::mathMl);
  elements.open("svg", HtmlNamespace::svg);
  elements.open("g", HtmlNamespace::svg);
  elements.leaveForeignContent();
  EXPECT_EQ(elements.depth(), 3u) << "the mi reads its start tags by HTML's rules";
  EXPECT_FALSE(elements.readsInForeignContent("b"));
  EXPECT_TRUE(elements.readsInForeignContent("mglyph"));
  EXPECT_FALSE(elements.close("mi")) << "HTML's rules close HTML elements only";
  EXPECT_TRUE(elements.closeForeign("mi"));
  elements.open("annotation-xml", HtmlNamespace::mathMl);
  EXPECT_FALSE(elements.readsInForeignContent("svg"));
  EXPECT_TRUE(elements.readsInForeignContent("b"));
  elements.leaveForeignContent();
  EXPECT_EQ(elements.depth(), 1u);
  EXPECT_EQ(elements.currentNamespace(), HtmlNamespace::html);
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
