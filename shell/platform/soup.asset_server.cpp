#include <libsoup/soup.h>

#include <string>

#include "shell/assets/resource_handler.h"
#include "shell/platform/gobject_ptr.h"
#include "shell/platform/platform.h"

namespace tolvane::platform {

struct AssetServer::Impl {
    const AssetStore* store = nullptr;
    g_object_ptr<SoupServer> server;
    std::uint16_t port = 0;
};

namespace {

bool is_application_host(GUri* uri) {
    const char* host = g_uri_get_host(uri);
    const int port = g_uri_get_port(uri);
    return host && g_ascii_strcasecmp(host, std::string(kApplicationHost).c_str()) == 0 &&
           (port == -1 || port == 80);
}

void serve(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
    const auto* impl = static_cast<const AssetServer::Impl*>(data);
    const char* method = soup_server_message_get_method(message);
    GUri* uri = soup_server_message_get_uri(message);
    if ((method != SOUP_METHOD_GET && method != SOUP_METHOD_HEAD) || !is_application_host(uri)) {
        soup_server_message_set_status(message, SOUP_STATUS_FORBIDDEN, nullptr);
        return;
    }

    // The path keeps its percent-encoding; the handler decodes it.
    std::string target = g_uri_get_path(uri);
    if (const char* query = g_uri_get_query(uri)) target.append("?").append(query);

    try {
        ResourceResponse response = handle_resource_request(*impl->store, target);
        soup_server_message_set_status(message, static_cast<guint>(response.status), nullptr);
        soup_server_message_set_response(message, response.content_type.c_str(), SOUP_MEMORY_COPY,
                                         reinterpret_cast<const char*>(response.body.data()),
                                         response.body.size());
    } catch (const std::exception&) {
        soup_server_message_set_status(message, SOUP_STATUS_INTERNAL_SERVER_ERROR, nullptr);
    }
}

}  // namespace

AssetServer::AssetServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AssetServer::~AssetServer() {
    if (impl_->server) soup_server_disconnect(impl_->server.get());
}

std::uint16_t AssetServer::port() const { return impl_->port; }

Result<std::unique_ptr<AssetServer>> AssetServer::start(const AssetStore& store, std::uint16_t port) {
    auto impl = std::make_unique<Impl>();
    impl->store = &store;
    impl->server.reset(SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, nullptr)));
    soup_server_add_handler(impl->server.get(), nullptr, serve, impl.get(), nullptr);

    GError* raw_error = nullptr;
    if (!soup_server_listen_local(impl->server.get(), port, SOUP_SERVER_LISTEN_IPV4_ONLY, &raw_error)) {
        g_error_ptr error(raw_error);
        return Failure{std::string("cannot listen on 127.0.0.1: ") + error->message};
    }
    GSList* uris = soup_server_get_uris(impl->server.get());
    if (uris) impl->port = static_cast<std::uint16_t>(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    if (impl->port == 0) return Failure{"cannot find the listening port"};

    return std::unique_ptr<AssetServer>(new AssetServer(std::move(impl)));
}

}  // namespace tolvane::platform
