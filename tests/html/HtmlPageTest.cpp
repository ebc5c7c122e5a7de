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
      {"<script><!--<script>a</script><script>b</script>c</script>after", std::nullopt, {}, "after"},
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
      {"<head><template><base href=\"/tmpl\"></template><base href=\"/real\">", "/real"},
      {"<template><base href=/t>", std::nullopt},
      {"<svg><foreignObject><template><base href=/t></template></foreignObject></svg><base href=/b>", "/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlPage::parse(c.html).baseHref, c.baseHref) << c.html;
}

// Each tag of HTML's text and layout that browsers take out of SVG and MathML content: the
// foreign elements around it close, and a title after it is the page's again. No end tag
// follows, since </br> and </p> leave foreign content by themselves.
TEST(HtmlPageTest, EachTagThatLeavesSvgAndMathMl) {
  const std::string leaving[] = {
      "b",    "big",  "blockquote", "body", "br",  "center", "code", "dd",    "div",    "dl",    "dt",
      "em",   "embed", "h1",        "h2",   "h3",  "h4",     "h5",   "h6",    "head",   "hr",    "i",
      "img",  "li",   "listing",    "menu", "meta", "nobr",  "ol",   "p",     "pre",    "ruby",  "s",
      "small", "span", "strike",    "strong", "sub", "sup",  "table", "tt",   "u",      "ul",    "var",
  };
  const std::string staying[] = {"abbr", "address", "article", "button", "font", "label", "section", "template"};
  for (const std::string root : {"svg", "math"}) {
    for (const auto& tag : leaving) {
      const auto page = HtmlPage::parse("<" + root + "><" + tag + ">label<title>T</title></" + root + ">");
      EXPECT_EQ(page.title, "T") << root << " " << tag;
      EXPECT_EQ(page.text, "label") << root << " " << tag;
    }
    for (const auto& tag : staying) {
      const auto page = HtmlPage::parse("<" + root + "><" + tag + ">label<title>T</title></" + root + ">");
      EXPECT_EQ(page.title, std::nullopt) << root << " " << tag;
    }
  }
}

// A font leaves SVG and MathML content when it says any one of its color, face or size; with
// other attributes only it is a foreign element like any other.
TEST(HtmlPageTest, AFontLeavesSvgAndMathMlByEachOfItsAttributes) {
  for (const std::string root : {"svg", "math"}) {
    expectPages({
        {"<" + root + "><font color=red><title>T</title>", "T", {}, ""},
        {"<" + root + "><font face=serif><title>T</title>", "T", {}, ""},
        {"<" + root + "><font size=2><title>T</title>", "T", {}, ""},
        {"<" + root + "><font SIZE><title>T</title>", "T", {}, ""},
        {"<" + root + "><font id=f class=c style='color:red'><title>T</title></font></" + root + ">after", std::nullopt,
         {}, root == "svg" ? "after" : "T after"},
    });
  }
}

// Each element in whose content the page's tags are HTML's again: a title there is the page's.
TEST(HtmlPageTest, EachIntegrationPointReadsItsTagsByHtmlsRules) {
  for (const std::string element : {"mi", "mo", "mn", "ms", "mtext"}) {
    expectPages({{"<math><" + element + "><title>T</title></" + element + "></math>", "T", {}, ""}});
  }
  for (const std::string element : {"foreignObject", "desc", "title"}) {
    expectPages({{"<svg><" + element + "><title>T</title></" + element + "></svg>", "T", {}, ""}});
  }
  for (const std::string encoding : {"text/html", "TEXT/HTML", "application/xhtml+xml", "Application/XHTML+XML"}) {
    expectPages(
        {{"<math><annotation-xml encoding='" + encoding + "'><title>T</title></annotation-xml></math>", "T", {}, ""}});
  }
  for (const std::string encoding : {"", "text/plain", "application/mathml+xml", "image/svg+xml", "text/html "}) {
    expectPages({{"<math><annotation-xml encoding='" + encoding + "'><title>T</title></annotation-xml></math>after",
                  std::nullopt, {}, "after"}});
  }
}

// A template holds a fragment for scripts to copy: its content is none of the page's, so it
// adds no text, no link, no title and no base address, nested or left open to the end. Its
// elements of raw content still end at their own end tags only; a link open around it goes
// on past it, untouched by the links inside it; an end tag inside it closes nothing outside
// it, and its own closes all it holds. In SVG a template is an SVG element like any other.
TEST(HtmlPageTest, ATemplateShowsNothingOfWhatItHolds) {
  expectPages({
      {"<template><a href=\"/logout\">Log out</a></template><p>Body", std::nullopt, {}, "Body"},
      {"<head><template><title>Draft</title></template><title>Page</title>", "Page", {}, ""},
      {"<template><title>Draft</title></template>after", std::nullopt, {}, "after"},
      {"<template>a<template>b<a href=/b>b</a></template>c<a href=/c>c</a></template>d", std::nullopt, {}, "d"},
      {"<p>shown<template><a href=/u>u</a>never closed<title>T</title>", std::nullopt, {}, "shown"},
      {"<template><title>a</template>b</title>c", std::nullopt, {}, ""},
      {"<template><title>a</template>b</title>c</template>d", std::nullopt, {}, "d"},
      {"<template><xmp>x</template>y</xmp></template>after", std::nullopt, {}, "after"},
      {"<template><textarea></template><a href=/t>t</a></textarea></template>after", std::nullopt, {}, "after"},
      {"<template><script>'</template>'</script></template>after", std::nullopt, {}, "after"},
      {"<template><plaintext></template><a href=/p>p</a>", std::nullopt, {}, ""},
      {"<a href=/x>x<template><a href=/y>y</a></template>z</a>", std::nullopt, {{"/x", "x z"}}, "x z"},
      {"<a href=/x>x<template></a>y</template>z</a>after", std::nullopt, {{"/x", "x z"}}, "x z after"},
      {"<div><a href=/x>x<template></div>y</template>z</div>after", std::nullopt, {{"/x", "x z"}}, "x z after"},
      {"<a href=/x>x<template><div><b>y</template>z</a>after", std::nullopt, {{"/x", "x z"}}, "x z after"},
      {"a</template>b", std::nullopt, {}, "ab"},
      {"<svg><template><text>in svg</text><a href=/s>s</a></template></svg>", std::nullopt, {{"/s", "s"}}, "in svg s"},
      {"<svg><foreignObject><template><a href=/f>f</a>x</template>shown</foreignObject></svg>", std::nullopt, {},
       "shown"},
      {"<math><mi><template>x</template>y</mi></math>", std::nullopt, {}, "y"},
      {"<template><svg><a href=/s>s</a><foreignObject><p>x</template>after", std::nullopt, {}, "after"},
      {"<template><svg><g>x</template>after", std::nullopt, {}, "after"},
  });
}

// A template opened deeper than the reader holds elements still holds what follows it, up to
// its end tag, and end tags inside it close nothing outside it.
TEST(HtmlPageTest, ATemplatePastTheDeepestLevel) {
  const int deepest = static_cast<int>(HtmlOpenElements::maximumDepth);
  expectPages({
      {repeated("<div>", deepest - 1) +
           "<a href=/x>x<template></div>y<a href=/t>t</a><title>T</title><template></template></template>z</a>after",
       std::nullopt,
       {{"/x", "x z"}},
       "x z after"},
      {repeated("<div>", 2 * deepest) + "<template>hidden<a href=/t>t</a><title>T</title>", std::nullopt, {}, ""},
      {repeated("<math><mi>", deepest) + "<template><svg><g>x</template>y", std::nullopt, {}, "y"},
      {repeated("<math><mi>", deepest) + "<template><![CDATA[x>y</template>z]]>", std::nullopt, {}, "z]]>"},
  });
  const std::string baseInTemplate = "<template><base href=/t></template><base href=/b>";
  EXPECT_EQ(HtmlPage::parse(repeated("<div>", 2 * deepest) + baseInTemplate).baseHref, "/b");
}

// Old pages leave their paragraphs, list items, options and table cells open: each ends the
// one before it, in browsers and in the reader, so such a page nests no deeper than a
// browser's tree, and what comes after keeps its own rules.
TEST(HtmlPageTest, ImpliedEndsKeepAPageAsShallowAsABrowsersTree) {
  const std::string svg = "<svg><title>Close</title><desc>SECRET</desc><text><![CDATA[data]]></text></svg>";
  struct Case {
    std::string before;
    std::string piece;
    int times;
    int words;  // of the piece
  };
  std::vector<Case> cases = {
      {"", "<p>x", 600, 1},
      {"<ul>", "<li>x", 600, 1},
      {"<ol>", "<li><p>x", 600, 1},
      {"<dl>", "<dt>x", 600, 1},
      {"<dl>", "<dd>x", 600, 1},
      {"<dl>", "<dt>x<dd>x", 300, 2},
      {"<select>", "<option>x", 600, 1},
      {"<select>", "<optgroup>x", 600, 1},
      {"<select>", "<optgroup><option>x", 300, 1},
      {"", "<h1>x<h2>x<h3>x<h4>x<h5>x<h6>x", 100, 6},
      {"<table>", "<tr><td>x", 300, 1},
      {"<table>", "<tr><th>x", 300, 1},
      {"<table><tr>", "<td>x", 600, 1},
      {"<table><tr>", "<th>x", 600, 1},
      {"<table><tr>", "<td>x<th>x", 300, 2},
      {"<table>", "<tr><td><p>x", 300, 1},
  };
  for (const std::string heading : {"h1", "h2", "h3", "h4", "h5", "h6"}) {
    cases.push_back({"", "<" + heading + ">x", 600, 1});
  }
  for (const auto& c : cases) {
    const auto page = HtmlPage::parse(c.before + repeated(c.piece, c.times) + svg);
    EXPECT_EQ(page.title, std::nullopt) << c.before << c.piece;
    EXPECT_EQ(page.text, repeated("x ", c.times * c.words) + "data") << c.before << c.piece;
  }
}

// The start tags that end an open paragraph: a link in it ends with it. Inline elements and
// the like do not.
TEST(HtmlPageTest, StartTagsThatEndAParagraph) {
  for (const std::string tag :
       {"address", "article", "aside",  "blockquote", "center", "details", "dialog", "dir",     "div",    "dl",
        "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "main", "menu", "nav", "ol", "p", "search",
        "section", "summary", "ul", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "listing", "form", "hr", "table", "li",
        "dd", "dt", "plaintext", "xmp"}) {
    expectPages({{"<p><a href=/l>x<" + tag + ">y", std::nullopt, {{"/l", "x"}}, "x y"}});
  }
  for (const std::string tag : {"span", "b", "em", "img", "br", "input", "label", "button", "object", "code", "font",
                                "small", "option", "optgroup", "html"}) {
    expectPages({{"<p><a href=/l>x<" + tag + ">y", std::nullopt, {{"/l", "x y"}}, "x y"}});
  }
}

// A start tag's search for the paragraph to end stops at these elements, as in browsers: the
// paragraph outside them stays open, and the link in it.
TEST(HtmlPageTest, AParagraphOutsideTheBoundariesOfAScopeStaysOpen) {
  expectPages({
      {"<p><a href=/l>x<button><div>d</div></button>y", std::nullopt, {{"/l", "x d y"}}, "x d y"},
      {"<p><a href=/l>x<object><div>d</div></object>y", std::nullopt, {{"/l", "x d y"}}, "x d y"},
      {"<p><a href=/l>x<applet><div>d</div></applet>y", std::nullopt, {{"/l", "x d y"}}, "x d y"},
      {"<p><a href=/l>x<marquee><div>d</div></marquee>y", std::nullopt, {{"/l", "x d y"}}, "x d y"},
      {"<p><a href=/l>x<template><div>d</div></template>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<p><a href=/l>x<svg><foreignObject><div>d</div></foreignObject></svg>y", std::nullopt, {{"/l", "x d y"}},
       "x d y"},
      {"<p><a href=/l>x<svg><desc><div>d</div></desc></svg>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<p><a href=/l>x<svg><title><div>d</div></title></svg>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<p><a href=/l>x<math><mi><div>d</div></mi></math>y", std::nullopt, {{"/l", "x d y"}}, "x d y"},
      {"<p><a href=/l>x<math><mo><div>d</div></mo></math>y", std::nullopt, {{"/l", "x d y"}}, "x d y"},
      {"<p><a href=/l>x<math><mn><div>d</div></mn></math>y", std::nullopt, {{"/l", "x d y"}}, "x d y"},
      {"<p><a href=/l>x<math><ms><div>d</div></ms></math>y", std::nullopt, {{"/l", "x d y"}}, "x d y"},
      {"<p><a href=/l>x<math><mtext><div>d</div></mtext></math>y", std::nullopt, {{"/l", "x d y"}}, "x d y"},
      {"<p><a href=/l>x<math><annotation-xml encoding=text/html><div>d</div></annotation-xml></math>y", std::nullopt,
       {{"/l", "x y"}}, "x y"},
      {"<p><a href=/l>x<svg><g><div>d</div></g></svg>y", std::nullopt, {{"/l", "x"}}, "x d y"},
      {"<p><a href=/l>x<span><div>d</div></span>y", std::nullopt, {{"/l", "x"}}, "x d y"},
  });
}

// A heading ends the heading that is the innermost open element, not one with an element
// open inside it.
TEST(HtmlPageTest, AHeadingEndsAHeadingWithNothingOpenInside) {
  expectPages({
      {"<h1><a href=/l>x<h2>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<a href=/l>x<h1>y<h2>z</a>", std::nullopt, {{"/l", "x y z"}}, "x y z"},
      // The paragraph inside the heading ends first; the heading is then the innermost element
      // and ends, so the link opens after it and "d" falls inside.
      {"<h1><p>a<h2>b</h2><a href=/l>c</h1>d", std::nullopt, {{"/l", "cd"}}, "a b cd"},
  });
}

// A list item ends the open list item unless a special element (a list, a table, a block of
// most kinds, a button, ...) lies between; address, div and p do not count. A definition
// term or description ends either the same way.
TEST(HtmlPageTest, ListItemsAndDefinitionsEndTheOneBefore) {
  expectPages({
      {"<ul><li><a href=/l>x<li>y</ul>", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<ul><li><a href=/l>x<ul><li>y</ul>z</ul>", std::nullopt, {{"/l", "x y z"}}, "x y z"},
      {"<li><a href=/l>x<div><li>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<li><a href=/l>x<address><li>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<li><a href=/l>x<p><li>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<li><a href=/l>x<span><b><li>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<li><a href=/l>x<template><li>d</template>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<li><a href=/l>x<svg><foreignObject><li>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<li><a href=/l>x<svg><desc><li>d</li></desc></svg>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<li><a href=/l>x<svg><title><li>d</li></title></svg>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<li><a href=/l>x<math><mi><li>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<li><a href=/l>x<math><annotation-xml encoding=text/html><li>d</li></annotation-xml></math>y", std::nullopt,
       {{"/l", "x y"}}, "x y"},
      {"<dl><dt><a href=/l>x<dd>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<dl><dd><a href=/l>x<dt>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<dl><dd><a href=/l>x<dd>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<dl><dt><a href=/l>x<dt>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<dl><dd><a href=/l>x<div><dt>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<dl><dd><a href=/l>x<li><dt>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<li><a href=/l>x<dd>y", std::nullopt, {{"/l", "x y"}}, "x y"},
      {"<dt><a href=/l>x<li>y", std::nullopt, {{"/l", "x y"}}, "x y"},
  });
  for (const std::string special :
       {"applet", "article", "aside", "blockquote", "button", "center", "dd", "details", "dir", "dl", "dt", "fieldset",
        "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "listing",
        "main", "marquee", "menu", "nav", "object", "ol", "pre", "search", "section", "summary", "table", "ul"}) {
    expectPages({{"<li><a href=/l>x<" + special + "><li>y", std::nullopt, {{"/l", "x y"}}, "x y"}});
  }
}

// A cell ends the open cell of its table, a row the open row (or a cell outside any row);
// a table or a template inside the cell holds cells of its own.
TEST(HtmlPageTest, CellsAndRowsEndTheOneBefore) {
  expectPages({
      {"<table><tr><td><a href=/l>x<td>y</table>", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<table><tr><th><a href=/l>x<td>y</table>", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<table><tr><td><a href=/l>x<th>y</table>", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<table><tr><td><a href=/l>x<div><td>y</table>", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<table><tr><td><a href=/l>x<tr><td>y</table>", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<table><td><a href=/l>x<tr>y</table>", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<table><tr><td><a href=/l>x<svg><foreignObject><td>y", std::nullopt, {{"/l", "x"}}, "x y"},
      {"<table><tr><td><a href=/l>x<table><tr><td>y<tr><td>y</table>z</table>", std::nullopt, {{"/l", "x y y z"}},
       "x y y z"},
      {"<table><tr><td><a href=/l>x<template><tr><td>y</template>z</table>", std::nullopt, {{"/l", "x z"}}, "x z"},
      {"<table><tr><td><table><td><a href=/l>x<tr>y</table></table>", std::nullopt, {{"/l", "x"}}, "x y"},
  });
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

struct ElementCase {
  HtmlNamespace space;
  std::string name;
  bool stops;  // whether the search stops at the element
};

// A start tag that ends an open element by implication, and the element it ends.
struct Search {
  std::string open;
  std::string startTag;
};

// Opens the element the search ends, then the element of `c` inside it: the start tag ends
// both unless its search stops at the inner one.
void expectSearchPast(const Search& search, const ElementCase& c) {
  HtmlOpenElements elements;
  elements.open(search.open);
  elements.open(c.name, c.space);
  EXPECT_EQ(elements.closeEndedBy(search.startTag), !c.stops) << search.startTag << " past " << c.name;
  EXPECT_EQ(elements.depth(), c.stops ? 2u : 0u) << search.startTag << " past " << c.name;
}

// Where a start tag's search for a paragraph to end stops, as browsers stop it. The root is
// no such element to the reader: a browser holds it around everything.
TEST(HtmlOpenElementsTest, TheSearchForAParagraphStopsAtTheBoundariesOfItsScope) {
  const ElementCase cases[] = {
      {HtmlNamespace::html, "applet", true},          {HtmlNamespace::html, "button", true},
      {HtmlNamespace::html, "caption", true},         {HtmlNamespace::html, "marquee", true},
      {HtmlNamespace::html, "object", true},          {HtmlNamespace::html, "table", true},
      {HtmlNamespace::html, "td", true},              {HtmlNamespace::html, "template", true},
      {HtmlNamespace::html, "th", true},              {HtmlNamespace::mathMl, "mi", true},
      {HtmlNamespace::mathMl, "mo", true},            {HtmlNamespace::mathMl, "mn", true},
      {HtmlNamespace::mathMl, "ms", true},            {HtmlNamespace::mathMl, "mtext", true},
      {HtmlNamespace::mathMl, "annotation-xml", true}, {HtmlNamespace::svg, "foreignobject", true},
      {HtmlNamespace::svg, "desc", true},             {HtmlNamespace::svg, "title", true},
      {HtmlNamespace::html, "html", false},           {HtmlNamespace::html, "div", false},
      {HtmlNamespace::html, "span", false},           {HtmlNamespace::html, "tr", false},
      {HtmlNamespace::html, "li", false},             {HtmlNamespace::svg, "g", false},
      {HtmlNamespace::svg, "svg", false},             {HtmlNamespace::mathMl, "math", false},
      {HtmlNamespace::html, "title", false},
  };
  for (const auto& c : cases) expectSearchPast({"p", "div"}, c);
}

// Where the search for a list item or a definition to end stops: at a special element, but
// for address, div and p; the root, the head and the body are none to the reader, as a
// browser holds them around everything.
TEST(HtmlOpenElementsTest, TheSearchForAListItemStopsAtASpecialElement) {
  std::vector<ElementCase> cases;
  for (const char* name : {"applet", "article", "aside", "blockquote", "button", "caption", "center", "colgroup", "dd",
                           "details", "dir", "dl", "dt", "fieldset", "figcaption", "figure", "footer", "form",
                           "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "li", "listing", "main",
                           "marquee", "menu", "nav", "noscript", "object", "ol", "pre", "search", "section", "select",
                           "summary", "table", "tbody", "td", "template", "tfoot", "th", "thead", "tr", "ul"}) {
    cases.push_back({HtmlNamespace::html, name, true});
  }
  for (const char* name : {"mi", "mo", "mn", "ms", "mtext", "annotation-xml"}) {
    cases.push_back({HtmlNamespace::mathMl, name, true});
  }
  for (const char* name : {"foreignobject", "desc", "title"}) cases.push_back({HtmlNamespace::svg, name, true});
  for (const char* name : {"address", "div", "p", "span", "b", "a", "dialog", "html", "head", "body"}) {
    cases.push_back({HtmlNamespace::html, name, false});
  }
  cases.push_back({HtmlNamespace::svg, "g", false});
  cases.push_back({HtmlNamespace::mathMl, "mrow", false});
  for (const Search& search : {Search{"li", "li"}, Search{"dd", "dt"}, Search{"dt", "dd"}}) {
    for (const auto& c : cases) {
      if (c.space == HtmlNamespace::html && (c.name == search.open || c.name == search.startTag)) continue;
      expectSearchPast(search, c);
    }
  }
}

// Where the search for a cell or a row to end stops: at a table or a template, which hold
// cells of their own.
TEST(HtmlOpenElementsTest, TheSearchForACellOrARowStopsAtATableOrATemplate) {
  const ElementCase cases[] = {
      {HtmlNamespace::html, "table", true},    {HtmlNamespace::html, "template", true},
      {HtmlNamespace::html, "html", false},    {HtmlNamespace::html, "div", false},
      {HtmlNamespace::html, "caption", false}, {HtmlNamespace::html, "tbody", false},
      {HtmlNamespace::html, "button", false},  {HtmlNamespace::svg, "foreignobject", false},
      {HtmlNamespace::mathMl, "mi", false},
  };
  for (const Search& search :
       {Search{"td", "td"}, Search{"th", "td"}, Search{"td", "th"}, Search{"tr", "tr"}, Search{"td", "tr"}}) {
    for (const auto& c : cases) expectSearchPast(search, c);
  }
}

TEST(HtmlOpenElementsTest, HeadingsAndOptionsEndOnlyTheInnermostElement) {
  HtmlOpenElements elements;
  elements.open("h2");
  EXPECT_TRUE(elements.closeEndedBy("h5"));
  EXPECT_EQ(elements.depth(), 0u);
  elements.open("h2");
  elements.open("b");
  EXPECT_FALSE(elements.closeEndedBy("h1"));
  EXPECT_EQ(elements.depth(), 2u);

  HtmlOpenElements options;
  options.open("select");
  options.open("option");
  EXPECT_TRUE(options.closeEndedBy("option"));
  EXPECT_EQ(options.depth(), 1u);
  options.open("optgroup");
  options.open("option");
  EXPECT_TRUE(options.closeEndedBy("optgroup"));
  EXPECT_EQ(options.depth(), 1u) << "the option and the group it ends";
  options.open("option");
  options.open("b");
  EXPECT_FALSE(options.closeEndedBy("option"));
  EXPECT_FALSE(options.closeEndedBy("optgroup"));
  EXPECT_EQ(options.depth(), 3u);
  options.open("option", HtmlNamespace::svg);
  EXPECT_FALSE(options.closeEndedBy("option")) << "an SVG element of that name is none";
  EXPECT_EQ(options.depth(), 4u);
}

// Nothing outside a template is closed from inside it, but by its own end tag, which
// closes all it holds; an SVG template is no template.
TEST(HtmlOpenElementsTest, ATemplateBoundsEverySearchButItsOwnEndTag) {
  HtmlOpenElements elements;
  for (const char* name : {"div", "p", "li", "dd", "tr", "td", "option"}) elements.open(name);
  EXPECT_FALSE(elements.insideTemplate());
  elements.open("template");
  EXPECT_TRUE(elements.insideTemplate());
  for (const char* startTag : {"div", "li", "dt", "tr", "td", "option", "h1"}) {
    EXPECT_FALSE(elements.closeEndedBy(startTag)) << startTag;
  }
  EXPECT_FALSE(elements.close("div"));
  elements.open("svg", HtmlNamespace::svg);
  elements.open("foreignobject", HtmlNamespace::svg, true);
  elements.open("span");
  EXPECT_EQ(elements.depth(), 11u);
  EXPECT_TRUE(elements.close("template"));
  EXPECT_EQ(elements.depth(), 7u);
  EXPECT_FALSE(elements.insideTemplate());
  elements.open("svg", HtmlNamespace::svg);
  elements.open("template", HtmlNamespace::svg);
  EXPECT_FALSE(elements.insideTemplate());
  EXPECT_FALSE(elements.close("template"));
  EXPECT_TRUE(elements.closeForeign("template"));
}

TEST(HtmlOpenElementsTest, ATemplatePastTheDeepestLevelHoldsWhatFollowsIt) {
  HtmlOpenElements elements;
  for (std::size_t i = 0; i < HtmlOpenElements::maximumDepth; ++i) elements.open("p");
  elements.open("template");
  elements.open("template");
  EXPECT_TRUE(elements.insideTemplate());
  EXPECT_FALSE(elements.closeEndedBy("p"));
  EXPECT_FALSE(elements.close("p"));
  EXPECT_FALSE(elements.closeForeign("p"));
  EXPECT_EQ(elements.depth(), HtmlOpenElements::maximumDepth);
  EXPECT_TRUE(elements.close("template"));
  EXPECT_TRUE(elements.insideTemplate());
  EXPECT_TRUE(elements.close("template"));
  EXPECT_FALSE(elements.insideTemplate());
  EXPECT_TRUE(elements.closeEndedBy("p"));
  EXPECT_EQ(elements.depth(), HtmlOpenElements::maximumDepth - 1);

  // Foreign elements outside it are out of reach of what is read in it.
  HtmlOpenElements pictures;
  for (std::size_t i = 0; i < HtmlOpenElements::maximumDepth; ++i) pictures.open("svg", HtmlNamespace::svg);
  pictures.open("template");
  EXPECT_EQ(pictures.currentNamespace(), HtmlNamespace::html);
  EXPECT_FALSE(pictures.readsInForeignContent("g"));
  EXPECT_FALSE(pictures.closeForeign("svg"));
  pictures.leaveForeignContent();
  EXPECT_EQ(pictures.depth(), HtmlOpenElements::maximumDepth);
  EXPECT_TRUE(pictures.closeForeign("template"));
  EXPECT_EQ(pictures.currentNamespace(), HtmlNamespace::svg);
  EXPECT_TRUE(pictures.closeForeign("svg"));
}

}  // namespace
}  // namespace platform
