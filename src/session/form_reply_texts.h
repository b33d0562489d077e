// What the program says about a post: the line before it waits for the
// server, and the cause of a post that did not get the server's "1", in words
// a teacher can act on. The web login and the uploads say them. Plain
// functions of their arguments; any thread.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "session/form_post.h"

namespace qm {

/// "Contacting the server at <url> to send <what>, waiting 60 seconds at
/// most...\n", said before a post whose time limit in all is `limit`.
std::string contactingLine(const std::string& url, std::string_view what, std::chrono::milliseconds limit);

/// "60 seconds", or "0.3 seconds" for a limit that is not whole seconds.
std::string timeLimitText(std::chrono::milliseconds limit);

/// The server answered and said no: the whole reply arrived with a success
/// status (2xx), or 401 or 403, and it is not "1" nor a "1" with blanks,
/// line breaks or a byte-order mark around it. Only then may what was sent
/// (the user name) be what is wrong; a redirect, a missing page, a server
/// error or a script that prints more than its "1" is not the student's
/// doing.
bool refusedByServer(const FormReply& reply);

/// The whole request went out, then the time ran out or the connection broke
/// before the whole reply came: the server may have taken what was sent.
bool mayHaveArrived(const FormReply& reply);

/// The cause of a post that did not get "1", as a line: a sentence and
/// "...\n". `sent` names what was sent ("the exam grade") for the note that
/// it may have arrived after all (mayHaveArrived); with an empty `sent` no
/// such note is made. REQUIRES: !reply.isOne().
std::string postProblemLine(const FormReply& reply, std::string_view sent = {});

}  // namespace qm
