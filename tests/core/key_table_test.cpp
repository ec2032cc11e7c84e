// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of keys: no key given twice, the menus naming each key they
// show, and typing to find a channel left exactly the keys the table does not
// take.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/app/command_ids.h"
#include "core/app/key_table.h"

namespace vantelo {
namespace {

std::string Describe(const KeyBinding& binding)
{
    return (binding.window == KeyWindow::Main ? "main window " : "channel window ") +
           std::to_string(binding.keys.toCombined());
}

// Two rows for one key of one window would make neither act: Qt calls such a
// shortcut ambiguous and runs none of them.
TEST(KeyTableTest, GivesNoKeyOfAWindowTwice)
{
    std::set<std::pair<KeyWindow, int>> seen;
    for (const KeyBinding& binding : KeyTable())
        EXPECT_TRUE(seen.emplace(binding.window, binding.keys.toCombined()).second) << Describe(binding) << " twice";
}

TEST(KeyTableTest, EveryCommandKeyGivesACommandAndOnlyThoseDo)
{
    for (const KeyBinding& binding : KeyTable()) {
        EXPECT_EQ(binding.action == KeyAction::Command, binding.command != 0) << Describe(binding);
        EXPECT_EQ(binding.menuItem != 0, binding.menuName != nullptr) << Describe(binding);
    }
}

// The menus show the keys of their items after a tab, in these words.
TEST(KeyTableTest, NamesTheKeysTheMenusShow)
{
    const std::map<int, std::string> shown = {
        {ID_STOP, "Space"},         {ID_MUTE, "M"},        {ID_FULL_SCREEN, "Enter"},
        {ID_HIDE_CONTROL, "Ctrl+H"}, {ID_HIDE_MENU, "Ctrl+M"}, {ID_ALWAYS_ON_TOP, "Ctrl+T"},
    };
    for (const int item : {ID_SHOW_CHANNELS, ID_STOP, ID_MUTE, ID_FULL_SCREEN, ID_ORIGINAL_SIZE, ID_STRETCH_TO_FIT,
                           ID_HIDE_MENU, ID_HIDE_CONTROL, ID_ALWAYS_ON_TOP, ID_LANGUAGE, ID_ABOUT, ID_DONATE}) {
        const char* name = MenuKeyName(item);
        const auto expected = shown.find(item);
        if (expected == shown.end())
            EXPECT_EQ(name, nullptr) << item;
        else
            EXPECT_EQ(name != nullptr ? std::string(name) : std::string(), expected->second) << item;
    }
    EXPECT_EQ(MenuKeyName(0), nullptr);
}

TEST(KeyTableTest, FindsAKeyInItsOwnWindowOnly)
{
    const KeyBinding* f5 = FindKey(KeyWindow::Channels, QKeyCombination(Qt::Key_F5));
    ASSERT_NE(f5, nullptr);
    EXPECT_EQ(f5->action, KeyAction::CheckStreams);
    EXPECT_EQ(FindKey(KeyWindow::Main, QKeyCombination(Qt::Key_F5)), nullptr);
    // The keypad's Enter puts the channel window away like the other one.
    const KeyBinding* enter = FindKey(KeyWindow::Channels, QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter));
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->action, KeyAction::PutAway);
    EXPECT_EQ(FindKey(KeyWindow::Channels, QKeyCombination(Qt::ShiftModifier, Qt::Key_Escape)), nullptr);
}

constexpr Qt::KeyboardModifier kModifiers[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                               Qt::MetaModifier, Qt::KeypadModifier};

// Every combination of the modifiers above, none included.
std::vector<Qt::KeyboardModifiers> EveryModifierCombination()
{
    std::vector<Qt::KeyboardModifiers> all;
    for (unsigned mask = 0; mask < (1u << std::size(kModifiers)); ++mask) {
        Qt::KeyboardModifiers modifiers;
        for (std::size_t bit = 0; bit < std::size(kModifiers); ++bit) {
            if (mask & (1u << bit))
                modifiers |= kModifiers[bit];
        }
        all.push_back(modifiers);
    }
    return all;
}

// What a key types: a letter in either case, a digit, else nothing printable.
QChar Typed(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(u'a' + (key - Qt::Key_A));
        return modifiers.testFlag(Qt::ShiftModifier) ? letter.toUpper() : letter;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar(u'0' + (key - Qt::Key_0));
    return QChar(u' ');
}

// A key of the table never starts a search, whatever is held with it: M with
// Shift once opened the search window instead of doing nothing.
TEST(KeyTableTest, NoKeyOfTheTableStartsTypeToFindWithAnyModifier)
{
    for (const KeyBinding& binding : KeyTable()) {
        if (binding.window != KeyWindow::Main)
            continue;
        const bool typing = (binding.keys.keyboardModifiers() &
                             (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::NoModifier;
        for (const Qt::KeyboardModifiers modifiers : EveryModifierCombination()) {
            const QKeyCombination pressed(modifiers, binding.keys.key());
            // A Ctrl key of the table leaves its plain letter to typing: T types,
            // Ctrl+T keeps the window on top.
            if (!typing && (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::NoModifier)
                continue;
            EXPECT_FALSE(StartsTypeToFind(pressed, Typed(binding.keys.key(), modifiers)))
                << Describe(binding) << " with modifiers " << modifiers.toInt();
        }
    }
}

TEST(KeyTableTest, FreeLettersAndDigitsStartTypeToFindWithoutCommandModifiers)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool starts;
    };
    const Case cases[] = {
        {Qt::Key_T, Qt::NoModifier, true},          {Qt::Key_T, Qt::ShiftModifier, true},
        {Qt::Key_B, Qt::NoModifier, true},          {Qt::Key_7, Qt::NoModifier, true},
        {Qt::Key_A, Qt::NoModifier, false},         {Qt::Key_I, Qt::ShiftModifier, false},
        {Qt::Key_7, Qt::KeypadModifier, true},      {Qt::Key_T, Qt::ControlModifier, false},
        {Qt::Key_A, Qt::AltModifier, false},        {Qt::Key_A, Qt::MetaModifier, false},
        {Qt::Key_M, Qt::NoModifier, false},         {Qt::Key_P, Qt::ShiftModifier, false},
        {Qt::Key_Space, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartsTypeToFind(QKeyCombination(c.modifiers, c.key), Typed(c.key, c.modifiers)), c.starts)
            << "key " << c.key << " modifiers " << c.modifiers.toInt();
    }
}

}  // namespace
}  // namespace vantelo
