/*
 * Fixed tables for the graphical screens, each built once in a function-local static and handed
 * out by reference, except startShortcutStates, which returns a fresh map by value. shortcutIds
 * lists the same seven ids that shortcutKeys and startShortcutStates hold, so a press matched in
 * that order can look up both the keys and the state of each id.
 */
#include "config/gui_tables.h"

#include <SDL_keycode.h>

#include "config/credits.h"

namespace qm {

const std::map<int, std::pair<int, int>>& shortcutKeys() {
  static const std::map<int, std::pair<int, int>> keys = {
      {0, {SDLK_LCTRL, SDLK_e}},  // automatic sending
      {1, {SDLK_LCTRL, SDLK_g}},  // answer grid
      {2, {SDLK_LCTRL, SDLK_s}},  // scanlines
      {3, {SDLK_LCTRL, SDLK_w}},  // quit
      {4, {SDLK_LCTRL, SDLK_h}},  // help
      {5, {SDLK_F1, SDLK_F1}},    // help
      {6, {SDLK_LALT, SDLK_F4}},  // quit
  };
  return keys;
}

// Returned by value, so a window that turns the grid off changes only its own map, and the next
// window still starts from these states.
std::map<int, bool> startShortcutStates() {
  return {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {6, false}};
}

const std::vector<int>& shortcutIds() {
  static const std::vector<int> ids = {0, 1, 2, 3, 4, 5, 6};
  return ids;
}

// The range test keeps any other id from reading past the array: delayMs(7), delay::kReturn, gives
// 750, while delayMs(18) and delayMs(-1) give 0.
uint32_t delayMs(int id) {
  static constexpr uint32_t ms[18] = {100, 100, 100, 1, 1, 1, 1, 750, 200, 200, 100, 100, 250, 250, 250, 250, 250, 250};
  return id >= 0 && id < 18 ? ms[id] : 0;
}

// The literal pieces join into one string at compile time; the contact text is appended when the
// first call builds the static, and later calls return that same string.
const std::string& guiKeysHelpText() {
  static const std::string text = std::string() +
      "\n"
      "  *** AJUDA ***\n"
      "\n"
      "  * PRINCIPAIS:\n"
      "    ^G - ON/OFF - Grid das respostas | ^E - ON/OFF - Envio automático de perguntas\n"
      "    Print Screens: ^P->PNG, ^O->BMP, ^Y->GIF, ^U->PNG256\n"
      "    F1/^H - Help On/Off, F11/F12 - Mudar Tema de Cores\n"
      "    - Scanlines: ^S - ON/OFF, F9/10 -> -/+\n"
      "    ^W/ALT+F4 - Sair da aplicação (não funciona no modo de exame)\n"
      "    ENTER - Submeter resposta | CTRL+ENTER - Submeter Imediato\n"
      "    ^Z/^Y - Desfazer, refazer\n"
      "\n"
      "  * RATO:\n"
      "    CTRL + Left Button - Desenha no ecrã\n"
      "    ^SHIFT + Left Button- Desenha uma linha recta\n"
      "\n"
      "  * EDICAO TEXTO:\n"
      "    ^C/^X/^V - Copy, Cut, Paste | ^A - Select All\n"
      "    CTRL + +/- Zoom | CTRL+Rato - Desenhar\n"
      "    SHIFT+Cursor - Select text\n"
      "    HOME/END - Go to Begin/End of Line\n"
      "    ^HOME/^END - Go to Begin/End of Text\n"
      "\n"
      "  * INFO:\n"
      "    - Escrever :q! em 2 linhas para sair do modo de exame\n"
      "\n"
      "  * Questoes: " + std::string(kContactForQuestions) + ".\n";
  return text;
}

}  // namespace qm
