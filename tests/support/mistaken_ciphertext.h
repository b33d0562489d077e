// Texts whose enciphered files a reader could mistake for something else,
// built on purpose for the tests of the commands that encipher.
//
// ECB enciphers every 16-byte block on its own, so one block of text can be
// searched for a ciphertext block that holds "[Q]"; a file made only of such
// blocks and others without a 0x00 byte looks like plain text to a loader
// that trusts those two signs.
#pragma once

#include <string>

namespace qmtest {

/// 16 printable bytes (letters, digits, "+" and "-") whose block, shifted and
/// enciphered under the derived key of `password`, holds "[Q]" and no 0x00
/// byte. The `skip` first such blocks are passed over.
std::string blockEncipheringToQuestionTag(const std::string& password, int skip = 0);

}  // namespace qmtest
