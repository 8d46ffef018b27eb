/*
 * Builds the argument vector for the desktop mail program and starts that program without waiting,
 * leaving the user to finish and send the message there. The program is xdg-email unless
 * ZEL_MAIL_PROGRAM names a non-empty alternative.
 */
#include "sharing/mail_handoff.h"

#include <cstdlib>

#include "platform/process_spawn.h"
#include "platform/utf16.h"

namespace zel {

std::string MailProgram() {
  if (const char* program = std::getenv("ZEL_MAIL_PROGRAM"); program && *program) return program;
  return "xdg-email";
}

std::vector<std::string> MailArguments(const std::string& program, const MailMessage& message) {
  // Each value is a separate element, so no shell quoting is involved; a recipient beginning with
  // "-" is left out and the user fills one in.
  std::vector<std::string> argv = {program,         "--subject", message.subject,   "--body",
                                   message.body,    "--attach",  message.attachment};
  // A recipient that looks like an option would be read as one.
  if (!message.recipient.empty() && message.recipient.front() != '-') argv.push_back(message.recipient);
  return argv;
}

bool HandToMail(const MailMessage& message, std::string* error) {
  return SpawnDetached(MailArguments(MailProgram(), message), error);
}

std::u16string MailFailureText(const std::string& error) {
  return u"The mail program could not be started (" + Utf16FromUtf8(error) + u").";
}

}  // namespace zel
