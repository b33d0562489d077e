/*
 * Reads the X keyboard map through XKB so that presses can be described by the layout rather than
 * by a key's place. reload() maps each SDL scancode to its X keycode by the keys' XKB names, then
 * picks the first group that types enough Latin letters and records each key's letter in it,
 * falling back to US places. charactersOf reads the active group's unshifted and shifted ASCII.
 * takePress feeds each key-down's keysym to an xkbcommon Compose state to tell when a Backspace
 * cancelled a pending sequence, and takeText resets that state. Without an X11 display, known() is
 * false, charactersOf gives {0,0} and takePress gives false.
 */
#include "gui/keyboard_layout.h"
// Before Xlib, whose KeyPress macro would rename the struct.
#include "gui/key_press.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon-compose.h>

#include <clocale>
#include <cstring>

namespace qm {

namespace {

// The keys by their XKB names, which say where a key sits whatever the
// layout makes of it, with the scancode SDL gives the key at that place.
struct NamedKey {
  const char* name;
  SDL_Scancode scancode;
};

// MENU and COMP both name the application key; reload keeps whichever keycode it meets first.
constexpr NamedKey kNamedKeys[] = {
    {"TLDE", SDL_SCANCODE_GRAVE},        {"AE01", SDL_SCANCODE_1},
    {"AE02", SDL_SCANCODE_2},            {"AE03", SDL_SCANCODE_3},
    {"AE04", SDL_SCANCODE_4},            {"AE05", SDL_SCANCODE_5},
    {"AE06", SDL_SCANCODE_6},            {"AE07", SDL_SCANCODE_7},
    {"AE08", SDL_SCANCODE_8},            {"AE09", SDL_SCANCODE_9},
    {"AE10", SDL_SCANCODE_0},            {"AE11", SDL_SCANCODE_MINUS},
    {"AE12", SDL_SCANCODE_EQUALS},       {"AD01", SDL_SCANCODE_Q},
    {"AD02", SDL_SCANCODE_W},            {"AD03", SDL_SCANCODE_E},
    {"AD04", SDL_SCANCODE_R},            {"AD05", SDL_SCANCODE_T},
    {"AD06", SDL_SCANCODE_Y},            {"AD07", SDL_SCANCODE_U},
    {"AD08", SDL_SCANCODE_I},            {"AD09", SDL_SCANCODE_O},
    {"AD10", SDL_SCANCODE_P},            {"AD11", SDL_SCANCODE_LEFTBRACKET},
    {"AD12", SDL_SCANCODE_RIGHTBRACKET}, {"AC01", SDL_SCANCODE_A},
    {"AC02", SDL_SCANCODE_S},            {"AC03", SDL_SCANCODE_D},
    {"AC04", SDL_SCANCODE_F},            {"AC05", SDL_SCANCODE_G},
    {"AC06", SDL_SCANCODE_H},            {"AC07", SDL_SCANCODE_J},
    {"AC08", SDL_SCANCODE_K},            {"AC09", SDL_SCANCODE_L},
    {"AC10", SDL_SCANCODE_SEMICOLON},    {"AC11", SDL_SCANCODE_APOSTROPHE},
    {"AC12", SDL_SCANCODE_NONUSHASH},    {"BKSL", SDL_SCANCODE_BACKSLASH},
    {"AB01", SDL_SCANCODE_Z},            {"AB02", SDL_SCANCODE_X},
    {"AB03", SDL_SCANCODE_C},            {"AB04", SDL_SCANCODE_V},
    {"AB05", SDL_SCANCODE_B},            {"AB06", SDL_SCANCODE_N},
    {"AB07", SDL_SCANCODE_M},            {"AB08", SDL_SCANCODE_COMMA},
    {"AB09", SDL_SCANCODE_PERIOD},       {"AB10", SDL_SCANCODE_SLASH},
    {"LSGT", SDL_SCANCODE_NONUSBACKSLASH}, {"SPCE", SDL_SCANCODE_SPACE},
    {"BKSP", SDL_SCANCODE_BACKSPACE},    {"TAB", SDL_SCANCODE_TAB},
    {"RTRN", SDL_SCANCODE_RETURN},       {"ESC", SDL_SCANCODE_ESCAPE},
    {"CAPS", SDL_SCANCODE_CAPSLOCK},     {"LFSH", SDL_SCANCODE_LSHIFT},
    {"RTSH", SDL_SCANCODE_RSHIFT},       {"LCTL", SDL_SCANCODE_LCTRL},
    {"RCTL", SDL_SCANCODE_RCTRL},        {"LALT", SDL_SCANCODE_LALT},
    {"RALT", SDL_SCANCODE_RALT},         {"LWIN", SDL_SCANCODE_LGUI},
    {"RWIN", SDL_SCANCODE_RGUI},         {"MENU", SDL_SCANCODE_APPLICATION},
    {"COMP", SDL_SCANCODE_APPLICATION},  {"PRSC", SDL_SCANCODE_PRINTSCREEN},
    {"SCLK", SDL_SCANCODE_SCROLLLOCK},   {"PAUS", SDL_SCANCODE_PAUSE},
    {"INS", SDL_SCANCODE_INSERT},        {"DELE", SDL_SCANCODE_DELETE},
    {"HOME", SDL_SCANCODE_HOME},         {"END", SDL_SCANCODE_END},
    {"PGUP", SDL_SCANCODE_PAGEUP},       {"PGDN", SDL_SCANCODE_PAGEDOWN},
    {"UP", SDL_SCANCODE_UP},             {"DOWN", SDL_SCANCODE_DOWN},
    {"LEFT", SDL_SCANCODE_LEFT},         {"RGHT", SDL_SCANCODE_RIGHT},
};

// A group of the layout is Latin when its letter keys type this many of the
// 26 Latin letters: every Latin layout types them all, or nearly.
constexpr int kLatinLetters = 20;

bool isKeypad(SDL_Scancode scancode) {
  // SDL's keypad scancodes run contiguously from KP_DIVIDE to KP_PERIOD.
  return scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
}

// Keys that only change what other keys do; they leave a pending sequence
// as it is.
bool isModifier(SDL_Scancode scancode) {
  // LCTRL to RGUI is SDL's contiguous run of the eight Ctrl, Shift, Alt and GUI scancodes.
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) || scancode == SDL_SCANCODE_CAPSLOCK ||
         scancode == SDL_SCANCODE_NUMLOCKCLEAR || scancode == SDL_SCANCODE_MODE;
}

char latinLetter(KeySym sym) {
  // Both cases fold to lowercase, so XK_C gives 'c'.
  if (sym >= XK_a && sym <= XK_z) return static_cast<char>('a' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<char>('a' + (sym - XK_A));
  return 0;
}

}  // namespace

// Owns the X keymap and the xkbcommon objects. The destructor frees only what was made, and the
// display is not closed here.
struct KeyboardLayout::Xkb {
  Display* display = nullptr;
  XkbDescPtr keymap = nullptr;
  /// The real modifiers of AltGr (the third level) and of Num Lock.
  unsigned level3Mask = 0;
  unsigned numLockMask = 0;
  xkb_context* context = nullptr;
  xkb_compose_table* table = nullptr;
  xkb_compose_state* compose = nullptr;

  ~Xkb() {
    if (keymap != nullptr) XkbFreeKeyboard(keymap, XkbAllComponentsMask, True);
    if (compose != nullptr) xkb_compose_state_unref(compose);
    if (table != nullptr) xkb_compose_table_unref(table);
    if (context != nullptr) xkb_context_unref(context);
  }

  bool load() {
    // Frees any previous map first so reload can call load repeatedly. Every failure leaves keymap
    // null, which makes known() false.
    if (keymap != nullptr) XkbFreeKeyboard(keymap, XkbAllComponentsMask, True);
    keymap = XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (keymap == nullptr) return false;
    // Without key names the scancode table cannot be built, so the map is dropped.
    if (XkbGetNames(display, XkbKeyNamesMask, keymap) != Success || keymap->names == nullptr ||
        keymap->names->keys == nullptr) {
      XkbFreeKeyboard(keymap, XkbAllComponentsMask, True);
      keymap = nullptr;
      return false;
    }
    // Each mask is the real modifier bound to that keysym, or 0 where none is bound.
    level3Mask = XkbKeysymToModifiers(display, XK_ISO_Level3_Shift);
    numLockMask = XkbKeysymToModifiers(display, XK_Num_Lock);
    return true;
  }

  /// The keysym of `keycode` at `level` of `group` (a group the key lacks
  /// wraps, as XKB's default does).
  KeySym symAt(int keycode, int group, int level) const {
    const int groups = XkbKeyNumGroups(keymap, keycode);
    if (groups <= 0) return NoSymbol;
    // For example, a key with 2 groups asked for group 3 reads group 1.
    group %= groups;
    // Levels past the key type's width have no symbol.
    if (level >= XkbKeyGroupWidth(keymap, keycode, group)) return NoSymbol;
    return XkbKeySymEntry(keymap, keycode, level, group);
  }

  int activeGroup() const {
    XkbStateRec state{};
    // Falls back to group 0 when the server state cannot be read.
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return 0;
    return state.group;
  }

  void startCompose() {
    context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // Any failure here leaves compose null, after which takePress and takeText do nothing.
    if (context == nullptr) return;
    // The locale the X input method composes by: the program's own.
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    // "C" is used when setlocale reports no locale.
    table = xkb_compose_table_new_from_locale(context, locale != nullptr ? locale : "C",
                                              XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (table != nullptr) compose = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
  }
};

// Defaulted here, where Xkb is a complete type, because unique_ptr needs the full type to destroy
// it.
KeyboardLayout::KeyboardLayout() = default;
KeyboardLayout::~KeyboardLayout() = default;
KeyboardLayout::KeyboardLayout(KeyboardLayout&&) noexcept = default;
KeyboardLayout& KeyboardLayout::operator=(KeyboardLayout&&) noexcept = default;

KeyboardLayout::KeyboardLayout(SDL_Window* window) {
  // Only an X11 window with a display gets an Xkb; any other window leaves the layout unknown.
  if (window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr)
    return;
  xkb_ = std::make_unique<Xkb>();
  xkb_->display = info.info.x11.display;
  xkb_->startCompose();
  reload();
}

bool KeyboardLayout::known() const { return xkb_ != nullptr && xkb_->keymap != nullptr; }

void KeyboardLayout::reload() {
  // Cleared first so that a failed load leaves no stale entries; a keycode of 0 means no key at
  // that scancode.
  keycodes_.fill(0);
  letters_.fill(0);
  if (xkb_ == nullptr || !xkb_->load()) return;
  const XkbDescPtr keymap = xkb_->keymap;
  for (int keycode = keymap->min_key_code; keycode <= keymap->max_key_code; ++keycode) {
    const char* name = keymap->names->keys[keycode].name;
    for (const NamedKey& key : kNamedKeys) {
      // XKB key names are four characters that need not be NUL-terminated, hence the bounded
      // compare.
      if (std::strncmp(name, key.name, XkbKeyNameLength) != 0) continue;
      uint8_t& slot = keycodes_[static_cast<size_t>(key.scancode)];
      // The first match wins, and keycodes are scanned upward, so the lower keycode keeps a shared
      // scancode.
      if (slot == 0) slot = static_cast<uint8_t>(keycode);
    }
  }
  // The first group whose letter keys type the Latin letters.
  int latinGroup = -1;
  // Counts the distinct letters at level 0 of each group over all mapped keys. A group typing 19
  // is skipped; one typing 20 or more is taken, and the search stops.
  for (int group = 0; group < XkbNumKbdGroups && latinGroup < 0; ++group) {
    bool typed[26] = {};
    int count = 0;
    for (const uint8_t keycode : keycodes_) {
      const char letter = keycode != 0 ? latinLetter(xkb_->symAt(keycode, group, 0)) : 0;
      if (letter != 0 && !typed[letter - 'a']) {
        typed[letter - 'a'] = true;
        ++count;
      }
    }
    if (count >= kLatinLetters) latinGroup = group;
  }
  for (size_t scancode = 0; scancode < keycodes_.size(); ++scancode) {
    // With no Latin group, every scancode gets its US letter, even keys the map lacks; otherwise
    // unmapped keys keep 0.
    if (latinGroup < 0) {
      letters_[scancode] = usLetterAt(static_cast<SDL_Scancode>(scancode));
    } else if (keycodes_[scancode] != 0) {
      letters_[scancode] = latinLetter(xkb_->symAt(keycodes_[scancode], latinGroup, 0));
    }
  }
}

char KeyboardLayout::letterOf(SDL_Scancode scancode) const {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return letters_[static_cast<size_t>(scancode)];
}

SDL_Scancode KeyboardLayout::keyOfLetter(char letter) const {
  // Linear scan, lowest scancode first; letter 0 never matches, so keys without a letter are never
  // returned.
  for (size_t scancode = 0; scancode < letters_.size(); ++scancode)
    if (letter != 0 && letters_[scancode] == letter) return static_cast<SDL_Scancode>(scancode);
  return SDL_SCANCODE_UNKNOWN;
}

std::pair<char, char> KeyboardLayout::charactersOf(SDL_Scancode scancode) const {
  if (!known() || scancode < 0 || scancode >= SDL_NUM_SCANCODES || isKeypad(scancode)) return {0, 0};
  const uint8_t keycode = keycodes_[static_cast<size_t>(scancode)];
  if (keycode == 0) return {0, 0};
  // Uses the active group, unlike letterOf's Latin group, so the characters follow a layout
  // switch.
  const int group = xkb_->activeGroup();
  // Latin-1 keysyms are the characters' own codes.
  const auto ascii = [&](int level) {
    const KeySym sym = xkb_->symAt(keycode, group, level);
    // For example, XK_at is 0x40, which gives '@'.
    return sym >= 0x20 && sym <= 0x7E ? static_cast<char>(sym) : '\0';
  };
  return {ascii(0), ascii(1)};
}

bool KeyboardLayout::takePress(SDL_Scancode scancode, uint16_t modifiers) {
  if (!known() || xkb_->compose == nullptr) return false;
  xkb_compose_state* compose = xkb_->compose;
  // Read before the feed below, which can finish or cancel the sequence.
  const bool pending = xkb_compose_state_get_status(compose) == XKB_COMPOSE_COMPOSING;
  const uint8_t keycode =
      scancode >= 0 && scancode < SDL_NUM_SCANCODES ? keycodes_[static_cast<size_t>(scancode)] : 0;
  if (keycode == 0) {
    // A key of no sequence (an arrow, a function key) ends any; a modifier
    // leaves it be.
    if (!isModifier(scancode)) xkb_compose_state_reset(compose);
    return false;
  }
  // SDL's modifier bits are rebuilt as X core modifiers: right Alt or Mode becomes the level-3
  // mask found at load, so AltGr levels translate.
  unsigned mods = 0;
  if ((modifiers & KMOD_SHIFT) != 0) mods |= ShiftMask;
  if ((modifiers & KMOD_CAPS) != 0) mods |= LockMask;
  if ((modifiers & (KMOD_RALT | KMOD_MODE)) != 0) mods |= xkb_->level3Mask;
  if ((modifiers & KMOD_NUM) != 0) mods |= xkb_->numLockMask;
  unsigned modsUsed = 0;
  KeySym sym = NoSymbol;
  // The group is packed into the core state, so the keysym comes from the active group.
  XkbTranslateKeyCode(xkb_->keymap, keycode, XkbBuildCoreState(mods, xkb_->activeGroup()), &modsUsed, &sym);
  // Modifiers (Shift, AltGr...) leave the sequence as it is.
  xkb_compose_state_feed(compose, static_cast<xkb_keysym_t>(sym));
  const xkb_compose_status status = xkb_compose_state_get_status(compose);
  // A finished or cancelled sequence is reset so that the next key starts fresh.
  if (status == XKB_COMPOSE_COMPOSED || status == XKB_COMPOSE_CANCELLED) xkb_compose_state_reset(compose);
  // True only when the key translates to BackSpace and a sequence was pending before it.
  return pending && sym == XK_BackSpace;
}

void KeyboardLayout::takeText() {
  // forgetPending does the same reset.
  if (known() && xkb_->compose != nullptr) xkb_compose_state_reset(xkb_->compose);
}

void KeyboardLayout::forgetPending() { takeText(); }

}  // namespace qm
