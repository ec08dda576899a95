// The three language tables: the lookup's rules, and every key the windows look up has a text of
// its own in every table, so no window ever shows the fallback line.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/FormLoader.h"
#include "ui/main/Fmain.h"

namespace {

const char* const kSettings[] = {"English", "ChineseGB", "ChineseBIG5"};

std::vector<std::string> Lines(const std::string& setting) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadResourceBytes(":/lang/" + setting + ".txt", bytes)) << setting;
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t b : bytes) {
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(b);
        }
    }
    return lines;
}

bool IsKey(const std::string& line) { return line.rfind("SID_", 0) == 0; }

// Keys in the order of the table, each text being the line after its key.
std::map<std::string, std::string> FirstTexts(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> texts;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!IsKey(lines[i])) continue;
        texts.emplace(lines[i], lines[i + 1]);
        ++i;
    }
    return texts;
}

class FmainLanguage : public ::testing::Test {
  protected:
    void SetUp() override { main = std::make_unique<TfmMain>(nullptr); }
    std::unique_ptr<TfmMain> main;
};

TEST_F(FmainLanguage, EveryTableHoldsEveryKeyWithATextOfItsOwn) {
    const auto english = FirstTexts(Lines("English"));
    ASSERT_GT(english.size(), 360u);
    for (const char* setting : kSettings) {
        const auto lines = Lines(setting);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "SID_DISCONNECT") << setting;
        const auto texts = FirstTexts(lines);
        std::set<std::string> keys, englishKeys;
        for (const auto& [k, t] : texts) keys.insert(k);
        for (const auto& [k, t] : english) englishKeys.insert(k);
        EXPECT_EQ(keys, englishKeys) << setting;
        for (const auto& [key, text] : texts) {
            EXPECT_FALSE(text.empty()) << setting << " " << key;
            EXPECT_FALSE(IsKey(text)) << setting << " " << key << " has no text line";
            EXPECT_EQ(text.find('\r'), std::string::npos) << setting << " " << key;
        }
        // Every line is a key, a text or a section title: a text never sits unpaired.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("//", 0) == 0) continue;
            ASSERT_TRUE(IsKey(lines[i])) << setting << " line " << i + 1 << ": " << lines[i];
            ++i;
        }
    }
}

TEST_F(FmainLanguage, LookupFollowsTheCurrentLanguage) {
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"English", "SID_CONNECT", "Connect"},
        {"English", "sid_connect", "Connect"},  // letter case is ignored
        {"English", "SID_EXIT", "Exit"},        // a key that stands twice yields its first text
        {"English", "SID_MUSIC_BBE", "BBE"},
        {"English", "SID_LANGUAGE", "语言"},  // the language menu is titled in the other script
        {"ChineseGB", "SID_LANGUAGE", "Language"},
        {"ChineseBIG5", "SID_LANGUAGE", "Language"},
        {"English", "SID_MIC_MUSIC", "Mic&&Music"},
        {"English", "SID_EQ_TYPE1", "LowShelf"},
        {"ChineseGB", "SID_EQ_TYPE0", "参量均衡"},
        {"ChineseGB", "SID_LINK", "已连机"},
        {"ChineseGB", "SID_INFO_CON_FIRST", "请先连接机台 !!"},
        {"ChineseBIG5", "SID_VOL_MICA", "話筒A"},  // the traditional table is complete too
        {"ChineseBIG5", "SID_SET_NETWORK", "網絡設置"},
        {"English", "SID_MIC_EFF_EFFECT6", "Effect5 (Long Reverb+Stereo Echo)"},
        {"English", "SID_NOT_A_KEY", "SID_DISCONNECT"},  // a missing key yields line 0
        {"ChineseGB", "SID_CHINESE_TRODITIONAL", "Troditional Chinese"},
    };
    for (const auto& c : cases) {
        main->Language = c.language;
        EXPECT_EQ(main->GetLanguageText(c.key), c.text) << c.language << " " << c.key;
    }
}

}  // namespace
