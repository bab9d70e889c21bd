#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaro {
namespace {

Options parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tesro2");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, NoArgumentsStartTheWindowInTheDefaultMode) {
    const Options o = parse({});
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.keysFile.empty());
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_FALSE(o.noTitle);
    EXPECT_EQ(o.scale, 0);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_TRUE(o.tail.empty());
}

TEST(Options, HeadlessRunWithEveryOption) {
    const std::string dir = std::filesystem::temp_directory_path().string();
    const Options o = parse({"--headless", "--keys", "k.txt", "--screenshot=out.PNG", "--no-title", "--dir", dir, "13"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.keysFile, "k.txt");
    EXPECT_EQ(o.screenshot, "out.PNG");
    EXPECT_TRUE(o.noTitle);
    EXPECT_EQ(o.dir, dir);
    EXPECT_EQ(o.tail, "13");
    EXPECT_EQ(parse({"--headless", "--keys=-"}).keysFile, "-");
    EXPECT_EQ(parse({"--headless", "--keys", "k", "--screenshot", "s.txt"}).screenshot, "s.txt");
}

TEST(Options, OldStyleArgumentsFormTheTail) {
    EXPECT_EQ(parse({"/x", "1", "3"}).tail, "/x 1 3");
    EXPECT_EQ(parse({"/?"}).tail, "/?");
    EXPECT_EQ(parse({"--scale", "3", "/K", "-v"}).tail, "/K -v");
}

TEST(Options, ScaleTakesAWholeNumberFrom1To16) {
    EXPECT_EQ(parse({"--scale", "1"}).scale, 1);
    EXPECT_EQ(parse({"--scale=16"}).scale, 16);
    EXPECT_EQ(parse({"--scale", "3", "--fullscreen"}).scale, 3);
    EXPECT_TRUE(parse({"--fullscreen"}).fullscreen);
    for (const std::string bad : {"0", "17", "-2", "2.5", "x", "", "3x", "99999999999999999999"})
        EXPECT_THROW(parse({"--scale", bad}), OptionsError) << "'" << bad << "'";
    EXPECT_THROW(parse({"--scale"}), OptionsError) << "a missing value";
}

TEST(Options, RefusedCommandLines) {
    const std::vector<std::vector<std::string>> cases{
        {"--bogus"},
        {"--headless", "--keys", "k", "--frobnicate"},
        {"--keys", "k.txt"},                          // a key script needs --headless
        {"--screenshot", "s.png"},                    // so does a screenshot
        {"--headless"},                               // and --headless needs a script
        {"--headless", "--keys"},                     // a missing value
        {"--headless", "--keys", "k", "--screenshot", "s.bmp"},
        {"--headless", "--keys", "k", "--dir", "/nonexistent/tessaro/dir"},
        {"--no-title=yes"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_THROW(parse(args), OptionsError) << shown;
    }
}

TEST(Options, HelpAndVersion) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
}

}  // namespace
}  // namespace tessaro
