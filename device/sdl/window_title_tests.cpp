/*
 * Checks windowTitle through two tables of folders and the titles expected for them. The first
 * table varies folder and home to pin down when "~" stands in; the second keeps home fixed and
 * feeds malformed or unprintable bytes. The folder is printed with a failure to tell which row
 * broke.
 */
#include "device/sdl/window_title.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro {
namespace {

// A home of "/" or "ann" shortens nothing: the one is a single character, the other does not start
// with a slash.
TEST(WindowTitle, NamesTheFolderWithTheHomeFolderAsTilde) {
    struct Case {
        const char* folder;
        const char* home;
        const char* title;
    };
    const Case cases[] = {
        {"", "/home/ann", "Tessaro"},
        {"/home/ann/Documents/Tessaro", "/home/ann", "Tessaro \u2014 ~/Documents/Tessaro"},
        {"/home/ann/Tessaro", "/home/ann/", "Tessaro \u2014 ~/Tessaro"},
        {"/home/ann/Tessaro/", "/home/ann", "Tessaro \u2014 ~/Tessaro"},
        {"/home/ann", "/home/ann", "Tessaro \u2014 ~"},
        // Only a whole folder of the path is the home folder.
        {"/home/anna/Tessaro", "/home/ann", "Tessaro \u2014 /home/anna/Tessaro"},
        {"/srv/class/Tessaro", "/home/ann", "Tessaro \u2014 /srv/class/Tessaro"},
        {"/home/ann/Tessaro", "", "Tessaro \u2014 /home/ann/Tessaro"},
        {"/Tessaro", "/", "Tessaro \u2014 /Tessaro"},
        {"/home/ann/Tessaro", "ann", "Tessaro \u2014 /home/ann/Tessaro"},
        {"/home/\u00e5se/Dokumenter/Tessaro", "/home/\u00e5se", "Tessaro \u2014 ~/Dokumenter/Tessaro"},
        {"/home/ann/\u5716/Tessaro", "/home/ann", "Tessaro \u2014 ~/\u5716/Tessaro"},
    };
    for (const Case& c : cases) EXPECT_EQ(windowTitle("Tessaro", c.folder, c.home), c.title) << c.folder;
}

TEST(WindowTitle, BytesThatAreNotUtf8AndControlCharactersBecomeReplacementCharacters) {
    struct Case {
        // A std::string, not a pointer, so that the last row can hold a zero byte: its length of 8
        // is given, where a pointer would end after "/srv/a".
        std::string folder;
        std::string shown;
    };
    // The count of marks matters: C2 85 is one valid sequence and gives one, while C0 AF is no
    // sequence and gives one for each byte.
    const Case cases[] = {
        {"/srv/\xE5se", "/srv/\uFFFDse"},  // Latin-1, not UTF-8
        {"/srv/a\nb\tc\x7F", "/srv/a\uFFFDb\uFFFDc\uFFFD"},
        {"/srv/\xC2\x85x", "/srv/\uFFFDx"},                          // U+0085, a C1 control
        {"/srv/\xC0\xAF", "/srv/\uFFFD\uFFFD"},                      // an overlong "/"
        {"/srv/\xED\xA0\x80", "/srv/\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"/srv/\xF4\x90\x80\x80", "/srv/\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"/srv/\xE2\x80", "/srv/\uFFFD\uFFFD"},                      // cut short
        {"/srv/\xF0\x9F\x98\x80", "/srv/\U0001F600"},
        {std::string("/srv/a\0b", 8), "/srv/a\uFFFDb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowTitle("Tessaro", c.folder, "/home/ann"), "Tessaro \u2014 " + c.shown) << c.folder;
}

}  // namespace
}  // namespace tessaro
