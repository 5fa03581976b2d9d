#include <string>

#include "shell/platform/gtk.native.h"

namespace tolvane::platform {
namespace {

/// True when the address belongs to the application origin (http, our host, no port).
bool is_application_address(const char* address) {
    GUri* uri = g_uri_parse(address, G_URI_FLAGS_NONE, nullptr);
    if (!uri) return false;
    const char* scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    const int port = g_uri_get_port(uri);
    const bool same = scheme && host && g_ascii_strcasecmp(scheme, "http") == 0 &&
                      g_ascii_strcasecmp(host, std::string(kApplicationHost).c_str()) == 0 &&
                      (port == -1 || port == 80);
    g_uri_unref(uri);
    return same;
}

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            auto* action = webkit_navigation_policy_decision_get_navigation_action(
                WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            // Keeps the view on the page: dropped files and links elsewhere go nowhere.
            if (is_application_address(address)) {
                webkit_policy_decision_use(decision);
            } else {
                webkit_policy_decision_ignore(decision);
            }
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);
            return TRUE;
        default:
            return FALSE;
    }
}

void keep_zoom_fixed(GObject* view, GParamSpec*, gpointer) {
    auto* web_view = WEBKIT_WEB_VIEW(view);
    if (webkit_web_view_get_zoom_level(web_view) != 1.0) webkit_web_view_set_zoom_level(web_view, 1.0);
}

}  // namespace

WebView::WebView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WebView::~WebView() = default;

Result<std::unique_ptr<WebView>> WebView::create(const WebViewOptions& options) {
    g_object_ptr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
        "base-data-directory", options.profile.engine_data.c_str(),  //
        "base-cache-directory", options.profile.engine_cache.c_str(), nullptr));
    if (!data) return Failure{"cannot create the web engine's data manager"};

    // Only plain-http requests go to the loopback server; the exact backend addresses
    // bypass it. "localhost" must never be listed: GLib would match every *.localhost.
    std::vector<const char*> ignore;
    for (const auto& host : options.direct_hosts) ignore.push_back(host.c_str());
    ignore.push_back(nullptr);
    WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(nullptr, ignore.data());
    const std::string proxy_uri = "http://127.0.0.1:" + std::to_string(options.origin_port);
    webkit_network_proxy_settings_add_proxy_for_scheme(proxy, "http", proxy_uri.c_str());
    webkit_website_data_manager_set_network_proxy_settings(data.get(), WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
                                                           proxy);
    webkit_network_proxy_settings_free(proxy);

    auto impl = std::make_unique<Impl>();
    impl->context.reset(webkit_web_context_new_with_website_data_manager(data.get()));
    if (!impl->context) return Failure{"cannot create the web engine's context"};

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", impl->context.get(), nullptr));
    if (!view) return Failure{"cannot create the web view"};
    impl->view.reset(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));

    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
    if (!options.zoom_hotkeys_enabled) {
        g_signal_connect(view, "notify::zoom-level", G_CALLBACK(keep_zoom_fixed), nullptr);
    }
    // Files dropped on the window stay with the shell and never reach the page.
    gtk_drag_dest_unset(GTK_WIDGET(view));

    return std::unique_ptr<WebView>(new WebView(std::move(impl)));
}

void WebView::navigate(std::string_view url) {
    webkit_web_view_load_uri(impl_->view.get(), std::string(url).c_str());
}

}  // namespace tolvane::platform
