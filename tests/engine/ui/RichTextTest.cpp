/*
 * Checks how markup with colour, size, bold and italic tags is split into styled runs and into
 * plain text. One table feeds the same string to Parse, with a base colour and a size of 40, and
 * to PlainText, so the two must agree on which tags count and which are shown as typed. Separate
 * tests cover colour names and a Text label, which takes its own colour and font size as the base
 * style.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <ostream>

namespace Engine {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to sit in
// the namespace of TextRun and not in the unnamed one below.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\", (" << r.color.x << ", " << r.color.y << ", " << r.color.z << ", " << r.color.w
        << "), " << r.size << "}";
}

namespace {

const glm::vec4 kBase{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Named green is 128 of 255, not full green. The colours are compared exactly, so they are written
// as n / 255 instead of as rounded decimals.
const glm::vec4 kGreen{0.0f, 128.0f / 255.0f, 0.0f, 1.0f};
const glm::vec4 kHalfBlue{0.0f, 0.0f, 1.0f, 128.0f / 255.0f};
const glm::vec4 kTeal{18.0f / 255.0f, 52.0f / 255.0f, 86.0f / 255.0f, 1.0f};

struct Case {
    const char* markup;
    std::vector<TextRun> runs;
    const char* plain;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.markup; }

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, ParsesIntoRunsAndPlainText) {
    const Case& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.markup, kBase, 40), c.runs) << c.markup;
    EXPECT_EQ(RichText::PlainText(c.markup), c.plain) << c.markup;
}

// A run starts where the style changes, so the bold and italic case joins into one run, and an
// inner tag keeps what it does not set: red inside size 60 stays 60. A tag takes effect only when
// it is properly closed. In the case with an unclosed <b>, that tag blocks </size>, so both stay
// as text at size 40. Sizes 0, 1000 and -3 are refused, as is a hex colour of five digits, and
// their closing tags then show as text too.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextCases,
    ::testing::Values(
        Case{"", {}, ""}, Case{"plain", {{"plain", kBase, 40}}, "plain"},
        Case{"重新排序车辆的<color=green>颜色</color>",
             {{"重新排序车辆的", kBase, 40}, {"颜色", kGreen, 40}},
             "重新排序车辆的颜色"},
        Case{"<color=#FF0000>a</color><color=#0000FF80>b</color><color=\"#123456\">c</color>",
             {{"a", kRed, 40}, {"b", kHalfBlue, 40}, {"c", kTeal, 40}},
             "abc"},
        Case{"x<size=60>big<color=red>red big</color>big</size>y",
             {{"x", kBase, 40}, {"big", kBase, 60}, {"red big", kRed, 60}, {"big", kBase, 60}, {"y", kBase, 40}},
             "xbigred bigbigy"},
        Case{"<color=RED><size=20>a</size></color>", {{"a", kRed, 20}}, "a"},
        Case{"<b>bold</b> and <i>it</i>", {{"bold and it", kBase, 40}}, "bold and it"},
        Case{"<color=red></color>", {}, ""},
        // Mistakes are shown as typed.
        Case{"<color=zzz>x</color>", {{"<color=zzz>x</color>", kBase, 40}}, "<color=zzz>x</color>"},
        Case{"<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase, 40}}, "<color=#12345>x</color>"},
        Case{"<size=0>a</size><size=1000>b</size><size=-3>c</size>",
             {{"<size=0>a</size><size=1000>b</size><size=-3>c</size>", kBase, 40}},
             "<size=0>a</size><size=1000>b</size><size=-3>c</size>"},
        Case{"<color=red>open", {{"<color=red>open", kBase, 40}}, "<color=red>open"},
        Case{"close</size> here", {{"close</size> here", kBase, 40}}, "close</size> here"},
        // The stray </color> cannot close across the open <size>, so the colour tag stays open.
        Case{"<color=red>a<size=50>b</color>c</size>",
             {{"<color=red>a", kBase, 40}, {"b</color>c", kBase, 50}},
             "<color=red>ab</color>c"},
        Case{"<size=50>a<b>b</size>", {{"<size=50>a<b>b</size>", kBase, 40}}, "<size=50>a<b>b</size>"},
        Case{"<color=red>x</color></color>", {{"x", kRed, 40}, {"</color>", kBase, 40}}, "x</color>"},
        Case{"<u>u</u> 1<2 <<color=red>r</color>", {{"<u>u</u> 1<2 <", kBase, 40}, {"r", kRed, 40}}, "<u>u</u> 1<2 <r"},
        Case{"a < b > c", {{"a < b > c", kBase, 40}}, "a < b > c"}));

TEST(RichTextTest, KnowsTheUsualColourNamesWhateverTheirCase) {
    EXPECT_EQ(RichText::NamedColor("Green"), kGreen);
    EXPECT_EQ(RichText::NamedColor("white"), glm::vec4(1.0f));
    EXPECT_EQ(RichText::NamedColor("orange"), glm::vec4(1.0f, 165.0f / 255.0f, 0.0f, 1.0f));
    // An unknown name gives an empty optional, not a default colour.
    EXPECT_FALSE(RichText::NamedColor("chartreuse-ish").has_value());
}

TEST(RichTextTest, ALabelReparsesWhenItsTextOrBaseStyleChanges) {
    Text label;
    label.SetText("<color=red>3</color>/4");
    // A plain field set after SetText, with no setter to announce the change, so the runs must
    // pick up the 30 when they are read.
    label.fontSize = 30;
    EXPECT_EQ(label.PlainText(), "3/4");
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{"3", kRed, 30}, {"/4", label.color, 30}}));
    label.color = glm::vec4(1.0f);
    label.SetText("<size=10>5</size>");
    // The size in the tag wins over the label's 30, while the colour comes from the new base.
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{"5", glm::vec4(1.0f), 10}}));
    EXPECT_EQ(label.GetText(), "<size=10>5</size>");
}

}  // namespace
}  // namespace Engine
