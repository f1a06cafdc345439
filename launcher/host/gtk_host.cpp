#include "gtk_host.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>

#include "assets.h"
#include "command.h"
#include "event_loop.h"
#include "external_url.h"
#include "gtk_proxy.h"
#include "splash.h"

namespace launcher::host {

namespace {

constexpr int kWidth = 1100;
constexpr int kHeight = 660;
constexpr GdkRGBA kBackground{18 / 255.0, 14 / 255.0, 20 / 255.0, 1.0};

// The page calls window.ipc.postMessage(text); WebKitGTK's handler carries it.
constexpr const char* kBridgeScript =
    "window.ipc = Object.freeze({ postMessage: function (text) {"
    " window.webkit.messageHandlers.ipc.postMessage(String(text)); } });";

// The page can take the launcher's events once its own script has run, which is long
// before the load finishes on a busy machine (the load waits for every picture). Until
// the launcher has told it what it knows, the page stays hidden: it would otherwise show
// its empty start-up model ("Cliente não instalado", "Nada por aqui ainda.") for as long.
constexpr const char* kHoldScript =
    "document.documentElement.style.visibility = 'hidden';"
    "document.addEventListener('DOMContentLoaded', function () {"
    " window.webkit.messageHandlers.pageReady.postMessage(''); });";
// Once the shown page has its pictures decoded and has been painted (the frame after the
// next), the splash over it goes: the page's first frames would otherwise lack its logo.
constexpr const char* kShowScript =
    "document.documentElement.style.visibility = '';"
    "Promise.all(Array.from(document.images, function (image) {"
    " return image.decode().catch(function () {}); })).then(function () {"
    " requestAnimationFrame(function () { requestAnimationFrame(function () {"
    " window.webkit.messageHandlers.pageShown.postMessage(''); }); }); });";

}  // namespace

struct GtkHost::State {
  GtkWidget* window = nullptr;
  GtkWidget* overlay = nullptr;  // the web view, with the splash over it until the page shows
  GtkWidget* splash = nullptr;
  WebKitWebView* view = nullptr;
  WebKitWebContext* context = nullptr;
  std::shared_ptr<GtkProxy> proxy = std::make_shared<GtkProxy>();
  WebViewSetup setup;
  std::optional<int> exit_code;
  GMainLoop* loop = nullptr;
  bool ready_posted = false;  // this load's "finished" went out (script ready or load done)
};

namespace {

void serve_scheme(WebKitURISchemeRequest* request, gpointer data) {
  const auto* state = static_cast<GtkHost::State*>(data);
  auto response = assets::serve(webkit_uri_scheme_request_get_uri(request), state->setup.feed_cache,
                                state->setup.news_cache);
  GInputStream* stream;
  gint64 length;
  if (!response.owned_body.empty() || response.body.empty()) {
    auto* bytes = g_bytes_new(response.owned_body.data(), response.owned_body.size());
    length = static_cast<gint64>(response.owned_body.size());
    stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
  } else {
    // Built-in files live in the program's read-only data for the whole run.
    length = static_cast<gint64>(response.body.size());
    stream = g_memory_input_stream_new_from_data(response.body.data(), length, nullptr);
  }
  auto* scheme_response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(scheme_response, static_cast<guint>(response.status), nullptr);
  webkit_uri_scheme_response_set_content_type(scheme_response, std::string(response.header("content-type")).c_str());
  auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(scheme_response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, scheme_response);
  g_object_unref(scheme_response);
  g_object_unref(stream);
}

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  const auto* state = static_cast<GtkHost::State*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  if (auto command = ipc::parse_command(text)) state->proxy->post(app_event::Ipc{std::move(*command)});
  g_free(text);
}

// Once per load: at the page's DOMContentLoaded, or at the end of the load when that
// message never came.
void post_page_ready(GtkHost::State& state) {
  if (state.ready_posted) return;
  state.ready_posted = true;
  state.proxy->post(app_event::PageLoad{PageLoadKind::Finished});
}

void on_page_ready(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
  post_page_ready(*static_cast<GtkHost::State*>(data));
}

void on_page_shown(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
  gtk_widget_hide(static_cast<GtkHost::State*>(data)->splash);
}

// A show script that could not run leaves no page to wait for: the splash goes at once.
void on_show_script_done(GObject* view, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error))
    g_object_unref(value);
  if (!error) return;
  g_error_free(error);
  gtk_widget_hide(static_cast<GtkHost::State*>(data)->splash);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent load, gpointer data) {
  auto* state = static_cast<GtkHost::State*>(data);
  if (load == WEBKIT_LOAD_STARTED) {
    state->ready_posted = false;
    gtk_widget_show(state->splash);  // a new load holds its page hidden again
    state->proxy->post(app_event::PageLoad{PageLoadKind::Started});
  }
  if (load == WEBKIT_LOAD_FINISHED) post_page_ready(*state);
}

bool is_page_ready(const AppEvent& event) {
  const auto* load = std::get_if<app_event::PageLoad>(&event);
  return load && load->kind == PageLoadKind::Finished;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string address = uri ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    if (ipc::is_external_url(address)) main::open_external(address);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (navigation_allowed(address)) webkit_policy_decision_use(decision);
  else webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<GtkHost::State*>(data)->proxy->post(app_event::CloseRequested{});
  return TRUE;  // the event loop decides
}

gboolean refuse(WebKitWebView*, gpointer, gpointer, gpointer) { return TRUE; }

void set_icon(GtkWindow* window) {
  for (const auto& file : embedded_files()) {
    if (file.path != "assets/zef_mark.png") continue;
    auto* loader = gdk_pixbuf_loader_new();
    if (gdk_pixbuf_loader_write(loader, file.bytes.data(), file.bytes.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr))
      gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader));
    g_object_unref(loader);
  }
}

}  // namespace

bool GtkHost::init(std::string& error) {
  if (!gtk_init_check(nullptr, nullptr)) {
    error = "Sem tela disponível (DISPLAY).";
    return false;
  }
  return true;
}

GtkHost::GtkHost() : state_(std::make_unique<State>()), proxy_(state_->proxy) {}

GtkHost::~GtkHost() {
  state_->proxy->stop();
  if (state_->window) gtk_widget_destroy(state_->window);
  if (state_->context) g_object_unref(state_->context);
}

bool GtkHost::create_window(std::string& error) {
  g_set_prgname("ZefLauncherWindow");  // the window class another launcher looks for
  auto* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!window) {
    error = "gtk_window_new falhou";
    return false;
  }
  state_->window = window;
  gtk_window_set_title(GTK_WINDOW(window), "Zef Launcher");
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  gtk_widget_set_size_request(window, kWidth, kHeight);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  set_icon(GTK_WINDOW(window));
  auto* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "window { background-color: #120e14; }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), state_.get());
  state_->overlay = gtk_overlay_new();
  state_->splash = make_splash(kWidth, kHeight);
  gtk_overlay_add_overlay(GTK_OVERLAY(state_->overlay), state_->splash);
  // Shown here and hidden for good once the page has painted: showing the window again
  // (after the game) must not bring it back over the page.
  gtk_widget_show(state_->splash);
  gtk_widget_set_no_show_all(state_->splash, TRUE);
  gtk_container_add(GTK_CONTAINER(window), state_->overlay);
  return true;
}

bool GtkHost::create_web_view(const WebViewSetup& setup, std::string& error) {
  state_->setup = setup;
  const std::string data = setup.data_dir.string();
  auto* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                                  data.c_str(), nullptr);
  state_->context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_register_uri_scheme(state_->context, "zef", serve_scheme, state_.get(), nullptr);
  auto* security = webkit_web_context_get_security_manager(state_->context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "zef");

  auto* content = webkit_user_content_manager_new();
  for (const std::string& source : {std::string(kBridgeScript), std::string(kHoldScript), setup.initialization_script}) {
    auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
  g_signal_connect(content, "script-message-received::ipc", G_CALLBACK(on_script_message), state_.get());
  webkit_user_content_manager_register_script_message_handler(content, "ipc");
  g_signal_connect(content, "script-message-received::pageReady", G_CALLBACK(on_page_ready), state_.get());
  webkit_user_content_manager_register_script_message_handler(content, "pageReady");
  g_signal_connect(content, "script-message-received::pageShown", G_CALLBACK(on_page_shown), state_.get());
  webkit_user_content_manager_register_script_message_handler(content, "pageShown");

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", state_->context,
                                            "user-content-manager", content, nullptr));
  g_object_unref(content);
  if (!view) {
    error = "webkit_web_view_new falhou";
    return false;
  }
  state_->view = view;
  auto* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
  // A page of a few panels needs no GPU compositing, and starting it (a GL context in the
  // web process, software GL on a machine without a GPU) held the page's first frame back
  // by seconds: painted without it, the page shows two to three times sooner.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_web_view_set_background_color(view, &kBackground);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), state_.get());
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), state_.get());
  g_signal_connect(view, "context-menu", G_CALLBACK(refuse), nullptr);
  gtk_container_add(GTK_CONTAINER(state_->overlay), GTK_WIDGET(view));
  webkit_web_view_load_uri(view, "zef://app/index.html");
  return true;
}

int GtkHost::run(const std::function<std::optional<int>(AppEvent)>& handler) {
  state_->loop = g_main_loop_new(nullptr, FALSE);
  state_->proxy->start([this, &handler](AppEvent event) {
    if (state_->exit_code) return;
    const bool page_ready = is_page_ready(event);
    const auto code = handler(std::move(event));
    // The handler has queued the page's events; the page shows after them.
    if (page_ready) show_page();
    if (code) {
      state_->exit_code = code;
      g_main_loop_quit(state_->loop);
    }
  });
  g_main_loop_run(state_->loop);
  state_->proxy->stop();
  g_main_loop_unref(state_->loop);
  state_->loop = nullptr;
  return state_->exit_code.value_or(0);
}

void GtkHost::run_script(const std::string& script) {
  if (state_->view)
    webkit_web_view_evaluate_javascript(state_->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void GtkHost::show_page() {
  webkit_web_view_evaluate_javascript(state_->view, kShowScript, -1, nullptr, nullptr, nullptr, on_show_script_done,
                                      state_.get());
}

void GtkHost::start_drag() {
  auto* display = gtk_widget_get_display(state_->window);
  auto* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  gint x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(GTK_WINDOW(state_->window), 1, x, y, GDK_CURRENT_TIME);
}

void GtkHost::minimize() { gtk_window_iconify(GTK_WINDOW(state_->window)); }

void GtkHost::hide() { gtk_widget_hide(state_->window); }

void GtkHost::show_and_focus() {
  gtk_widget_show_all(state_->window);
  gtk_window_present(GTK_WINDOW(state_->window));
}

void GtkHost::raise() {
  gtk_window_deiconify(GTK_WINDOW(state_->window));
  gtk_window_present(GTK_WINDOW(state_->window));
}

void show_error(const std::string& text) {
  const char* mode = std::getenv("ZEF_LAUNCHER_ERRORS");
  std::string ignored;
  if ((mode && std::string(mode) == "stderr") || !GtkHost::init(ignored)) {
    std::fprintf(stderr, "Zef Launcher: %s\n", text.c_str());
    return;
  }
  auto* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                        text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Zef Launcher");
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace launcher::host
