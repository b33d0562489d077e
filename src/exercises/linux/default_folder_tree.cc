/*
 * Builds the built-in folder tree text from a static table and hands out a reference to it. Each
 * table entry is a depth and a name. initDefaultFolderTree turns the depth into that many leading
 * tabs, joins the entries with line breaks and stores the result in one function-local string,
 * which defaultFolderTree returns. Before the first build that string is empty.
 */
#include "exercises/linux/default_folder_tree.h"

namespace qm {

namespace {

// A function-local static, made on first use, that every caller shares.
std::string& treeText() {
  static std::string text;
  return text;
}

// depth counts nesting below GNU-Linux (0) and becomes leading tabs; name is the shell-escaped
// folder name.
struct TreeLine {
  int depth;
  const char* name;
};

// Names are stored as a shell takes them, a blank escaped by a backslash.
constexpr TreeLine kLines[] = {
    {0, "GNU-Linux"},
    {1, "Debian"},
    {2, "Libranet"},
    {2, "Storm"},
    {2, "Corel"},
    {3, "Xandros"},
    {2, "Astaro"},
    {2, "Progeny"},
    {2, "Lindows"},
    {3, "Linspire"},
    {4, "Freespire"},
    {2, "LinEx"},
    {2, "KNOPPIX"},
    {3, "Morphix"},
    {3, "Kanotix"},
    {3, "Damn\\ Small\\ Linux"},
    {3, "Symphony\\ OS"},
    {2, "MEPIS"},
    {3, "SimplyMEPIS"},
    {2, "Guadalinex"},
    {2, "Ubuntu"},
    {3, "Kubuntu"},
    {3, "Edubuntu"},
    {3, "Xubuntu"},
    {1, "MCC\\ Interim"},
    {2, "TAMU"},
    {2, "SLS"},
    {3, "Slackware"},
    {4, "S.u.S.E"},
    {5, "SuSE"},
    {6, "Sun\\ JDS"},
    {6, "SUSE"},
    {7, "openSUSE"},
    {4, "Vector"},
    {4, "SLAX"},
    {4, "Minislack"},
    {5, "Zenwalk"},
    {4, "Frugalware"},
    {1, "Yggdrasil"},
    {1, "LST"},
    {1, "DLD-Delix"},
    {1, "Red\\ Hat"},
    {2, "Caldera"},
    {3, "SCO"},
    {3, "Redmond"},
    {3, "Lycoris"},
    {2, "Conectiva"},
    {2, "Turbolinux"},
    {2, "Mandrake"},
    {3, "Mandriva"},
    {3, "Virtual"},
    {3, "PCLinuxOS"},
    {2, "Yellow\\ Dog"},
    {2, "Peanut"},
    {3, "aLinux"},
    {2, "Red\\ Flag"},
    {2, "SELinux"},
    {3, "EnGarde"},
    {2, "PLD"},
    {2, "BLAG"},
    {2, "Fedora\\ Core"},
    {3, "FoX"},
    {3, "Ekaaty"},
    {2, "CentOS"},
    {2, "Scientific"},
    {2, "Specifix"},
    {3, "Foresight"},
    {3, "rPath"},
    {2, "White\\ Box"},
    {1, "Jurix"},
    {1, "Stampede"},
    {1, "Enoch"},
    {2, "Gentoo"},
    {3, "VidaLinux"},
    {3, "RR4-RR64"},
    {4, "Sabayon"},
    {3, "Kororaa"},
    {1, "Linux\\ From\\ Scratch"},
    {1, "Rock\\ Linux"},
    {1, "Beehive"},
    {1, "Sorcerer"},
    {2, "Lunar"},
    {2, "Source\\ Mage"},
    {1, "Puppy"},
    {1, "Yoper"},
    {1, "Pardus"},
    {1, "Kate\\ Linux"},
    {2, "KateOS"},
    {1, "CRUX"},
    {2, "Arch"},
    {1, "dyne:bolic"},
    {1, "Ark"},
};

}  // namespace

const std::string& defaultFolderTree() { return treeText(); }

void initDefaultFolderTree() {
  std::string text;
  for (const TreeLine& line : kLines) {
    // The break goes before each line but the first, so the text ends at "Ark". The first three
    // entries give "GNU-Linux\n\tDebian\n\t\tLibranet".
    if (!text.empty()) text += '\n';
    text.append(static_cast<size_t>(line.depth), '\t');
    text += line.name;
  }
  // The text is built in a local and moved in whole, so a second call replaces it with an
  // identical text.
  treeText() = std::move(text);
}

}  // namespace qm
