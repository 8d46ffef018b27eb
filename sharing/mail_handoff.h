// Handing a file to the desktop's mail program: a new message with its
// recipient, subject, body and attachment filled in, for the user to send.
#pragma once

#include <string>
#include <vector>

namespace zel {

struct MailMessage {
  std::string recipient;  // empty: the user fills it in
  std::string subject;
  std::string body;
  std::string attachment;  // a full path
};

// "xdg-email", or the program ZEL_MAIL_PROGRAM names.
std::string MailProgram();

// The program's argument vector, each value one argument:
// program --subject S --body B --attach A [recipient].
std::vector<std::string> MailArguments(const std::string& program, const MailMessage& message);

// Starts the mail program and does not wait for it. False, with the reason
// in *error, when it cannot be started.
bool HandToMail(const MailMessage& message, std::string* error);

// The user's message for a mail program that cannot be started.
std::u16string MailFailureText(const std::string& error);

}  // namespace zel
