// The keys of the terminal question loop: which digit key chooses which
// option, which keys erase in the line editor, and where the loop takes its
// keys from.
//
// The two tables are built at start-up and only read afterwards. The key
// source is readKeySequence with echo off unless a test put a script of keys
// in its place. Main thread only.
#pragma once

#include <functional>
#include <unordered_map>

#include "util/key_input.h"

namespace qm {

/// Key code -> option number: "0" (48) to 0 ... "9" (57) to 9.
const std::unordered_map<int, int>& digitKeyValues();
/// The option number of a one-code key: its digitKeyValues entry, 0 for any
/// other code.
int digitKeyValue(int code);
/// Builds digitKeyValues; called at start-up.
void initDigitKeyValues();

/// The Backspace of the line editor: {127}.
const KeySequence& eraseKeySequence();
/// Builds eraseKeySequence; called at start-up.
void initEraseKeySequence();
/// Whether the one-code key `code` erases a letter in the line editor: the
/// code of eraseKeySequence, Ctrl+H (8), which Backspace sends on some
/// terminals, and the terminal's own erase key (`stty erase`).
bool erasesLetter(int code);

/// The next key sequence for the loop: empty once standard input has ended.
KeySequence nextConsoleKey();

/// The next key the student pressed on a page that waits for one key (a
/// choice, "press a key"): a paste and a mouse report pass no page and choose
/// nothing, and when the run was taken up again after Ctrl+Z, `drawAgain`
/// draws the page anew first. Empty once standard input has ended.
KeySequence nextPageKey(const std::function<void()>& drawAgain);

/// Replaces the key source of nextConsoleKey (an empty function restores
/// readKeySequence).
void setConsoleKeySourceForTests(std::function<KeySequence()> source);

}  // namespace qm
