// The TrueType fonts compiled into the program, by file name.
//
// embeddedFonts maps each of the thirteen font file names to the bytes of
// that file, which live in the program's read-only data (see
// embedded_fonts.S): the table holds views, never copies, and the bytes stay
// in place until exit. initEmbeddedFonts builds the table at start-up.
// Main thread only; the table is not locked.
//
// The four BankGothic names all hold one freely licensed squared face
// (Orbitron), since the original face may not be shipped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace qm {

using FontBytes = std::span<const uint8_t>;

/// Font file name (exact, case-sensitive) -> the file's bytes.
std::unordered_map<std::string, FontBytes>& embeddedFonts();

/// Fills embeddedFonts with the thirteen names; called at start-up.
void initEmbeddedFonts();

/// The bytes of a name; an empty block for a name the table does not hold,
/// which the table is left without.
FontBytes embeddedFontData(const std::string& name);

/// The default font of labels and toasts.
inline constexpr const char* kDefaultLabelFont = "BankGothicLtBTLight.ttf";

}  // namespace qm
