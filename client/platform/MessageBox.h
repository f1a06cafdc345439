#pragma once
// Message boxes. On a desktop they are real dialogs; without one (or when the
// environment variable RYN_MESSAGE_BOXES is "stderr", as in automated runs) the text
// goes to the diagnostic sink and stderr and the first button answers.
#include <cstdint>
#include <string_view>

#include "platform/Messages.h"

namespace platform {

class MessageBoxBackend {
public:
  virtual ~MessageBoxBackend() = default;
  virtual int Show(WindowHandle owner, std::string_view text, std::string_view caption,
                   uint32_t style) = 0;
};

// Shows a box and returns the answer (IDOK, IDCANCEL, IDYES, IDNO). Texts are UTF-8.
int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
               uint32_t style);

// Installs a backend (null restores the default). Tests install a recorder.
void SetMessageBoxBackend(MessageBoxBackend* backend);

// Where the layer's own diagnostics go; the game points it at its log.
using DiagnosticSink = void (*)(std::string_view line);
void SetDiagnosticSink(DiagnosticSink sink);
void Diagnostic(std::string_view line);

}  // namespace platform
