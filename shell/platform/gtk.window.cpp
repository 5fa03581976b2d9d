/*
 * Creates a GTK top-level window from a configuration and puts the web view inside it. The Impl is
 * created first and handed to the window's "destroy" handler. When GTK destroys the window, that
 * handler clears the widget pointer and runs the close callback. The minimum size set here is used
 * twice: as a geometry hint for the window manager and as the size request that set_content places
 * on the view.
 */
#include "shell/platform/gtk.native.h"

namespace tolvane::platform {

Status init_toolkit() {
    if (!gtk_init_check(nullptr, nullptr)) return Failure{"cannot open a display"};
    return success();
}

void run_event_loop() { gtk_main(); }
void quit_event_loop() { gtk_main_quit(); }

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The destroy handler sets the pointer to null once GTK has destroyed the window, so this only
// destroys a window that still exists.
Window::~Window() {
    if (impl_->window) gtk_widget_destroy(impl_->window);
}

Result<std::unique_ptr<Window>> Window::create(const WindowConfig& config, const RgbaImage& icon) {
    auto impl = std::make_unique<Impl>();
    GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    impl->window = GTK_WIDGET(window);

    gtk_window_set_title(window, config.title.c_str());
    gtk_window_set_default_size(window, config.width, config.height);
    gtk_window_set_resizable(window, config.resizable);
    gtk_window_set_deletable(window, config.closable);
    gtk_window_set_decorated(window, config.decorations);
    gtk_window_set_focus_on_map(window, config.focus);

    // The window manager enforces these on user resizes; the content's own size request
    // (set_content) makes GTK restore the minimum after a resize that bypasses it.
    GdkGeometry hints{};
    int mask = GDK_HINT_MIN_SIZE;
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    impl->min_width = config.min_width;
    impl->min_height = config.min_height;
    // Maximum hints are set only when either maximum is given. A missing dimension gets
    // G_MAXSHORT, which leaves it effectively unbounded.
    if (config.max_width || config.max_height) {
        mask |= GDK_HINT_MAX_SIZE;
        hints.max_width = config.max_width.value_or(G_MAXSHORT);
        hints.max_height = config.max_height.value_or(G_MAXSHORT);
    }
    gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));

    // The icon is used only when there are exactly four bytes per pixel. For example, 16×16 needs
    // 1024 bytes. Any other size leaves the window without an icon.
    if (icon.pixels.size() == static_cast<std::size_t>(icon.width) * icon.height * 4) {
        // The pixels are static constant data; the bytes object only borrows them.
        GBytes* bytes = g_bytes_new_static(icon.pixels.data(), icon.pixels.size());
        impl->icon.reset(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                   icon.height, icon.width * 4));
        // This drops only the local reference, since the pixbuf holds its own reference to the
        // bytes.
        g_bytes_unref(bytes);
        gtk_window_set_icon(window, impl->icon.get());
    }

    // The handler gets the Impl pointer, not the Window. It clears the widget pointer before
    // running the callback, so the destructor never destroys the window a second time. The
    // callback is moved into a local before it is called.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         auto* self = static_cast<Impl*>(data);
                         self->window = nullptr;
                         if (auto callback = std::move(self->on_closed)) callback();
                     }),
                     impl.get());

    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::set_content(WebView& view) {
    GtkWidget* widget = GTK_WIDGET(view.impl().view.get());
    // The view's size request equals the configured minimum, so GTK keeps the window from
    // shrinking below it.
    gtk_widget_set_size_request(widget, impl_->min_width, impl_->min_height);
    gtk_container_add(GTK_CONTAINER(impl_->window), widget);
}

void Window::show() {
    gtk_widget_show_all(impl_->window);
    // show_all maps the view along with the window, and present then raises the window.
    gtk_window_present(GTK_WINDOW(impl_->window));
}

void Window::on_closed(std::function<void()> callback) { impl_->on_closed = std::move(callback); }

}  // namespace tolvane::platform
