/*
 * Shows a message through a replaceable backend and returns the chosen button's identifier. Each
 * MessageBox call picks the backend anew: an installed one first, then the console or desktop one
 * depending on the environment and display. The desktop backend falls back to the console one when
 * its dialog cannot be shown, so the caller still gets an answer. Diagnostics pass through a
 * separate sink and are dropped while none is set.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Window.h"

namespace platform {
namespace {

DiagnosticSink g_sink = nullptr;

// The low four bits of the style select the buttons. MB_YESNO answers IDYES and the rest IDOK,
// matching the first button DesktopBackend adds.
int FirstButton(uint32_t style) { return (style & 0xF) == MB_YESNO ? IDYES : IDOK; }

class ConsoleBackend final : public MessageBoxBackend {
public:
  int Show(WindowHandle, std::string_view text, std::string_view caption,
           uint32_t style) override {
    std::string line = "MessageBox [" + std::string(caption) + "] " + std::string(text);
    Diagnostic(line + "\r\n");
    std::fprintf(stderr, "%s\n", line.c_str());
    return FirstButton(style);
  }
};

class DesktopBackend final : public MessageBoxBackend {
public:
  int Show(WindowHandle owner, std::string_view text, std::string_view caption,
           uint32_t style) override {
    // SDL takes terminated C strings and a string_view need not be terminated, so these copies
    // must live until the dialog returns.
    const std::string message(text), title(caption);
    uint32_t flags = SDL_MESSAGEBOX_INFORMATION;
    // Bits 4 to 7 select the icon; values other than these two keep the information icon.
    if ((style & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
    if ((style & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;

    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    switch (style & 0xF) {
      case MB_YESNO:
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Sim"};
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "Não"};
        break;
      case MB_OKCANCEL:
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancelar"};
        break;
      default:
        // A lone button takes both Return and Escape, so either key answers IDOK.
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                            IDOK, "OK"};
        break;
    }
    // The owner is checked before Native() is called on it; a null parent gives a dialog attached
    // to no window.
    SDL_MessageBoxData data{flags, IsWindow(owner) ? owner->Native() : nullptr,
                            title.c_str(), message.c_str(), count, buttons, nullptr};
    int answer = 0;
    // A nonzero result means no dialog was shown, so the same text goes to the console and its
    // first button answers.
    if (SDL_ShowMessageBox(&data, &answer) != 0) return console_.Show(owner, text, caption, style);
    return answer;
  }

private:
  ConsoleBackend console_;
};

bool WantsConsole() {
  const char* choice = std::getenv("RYN_MESSAGE_BOXES");
  if (choice && std::strcmp(choice, "stderr") == 0) return true;
  return !DisplayAvailable();
}

MessageBoxBackend* g_backend = nullptr;

MessageBoxBackend& Backend() {
  // The installed backend is borrowed, so it must stay alive until another or null is set.
  if (g_backend) return *g_backend;
  static ConsoleBackend console;
  static DesktopBackend desktop;
  return WantsConsole() ? static_cast<MessageBoxBackend&>(console) : desktop;
}

}  // namespace

int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
               uint32_t style) {
  return Backend().Show(owner, text, caption, style);
}

void SetMessageBoxBackend(MessageBoxBackend* backend) { g_backend = backend; }

void SetDiagnosticSink(DiagnosticSink sink) { g_sink = sink; }

void Diagnostic(std::string_view line) {
  if (g_sink) g_sink(line);
}

}  // namespace platform
