#include "platform/gtk/portal/pipewire_cursor.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <unistd.h>

#include <array>
#include <cstdint>

#include "platform/gtk/portal/pipewire_calls.hpp"

namespace gtk_backend {
namespace {

// The room a cursor's metadata takes with a bitmap of that size; the
// compositor writes the bitmap whenever the sprite changes, though only
// the place is read here.
constexpr std::uint32_t cursor_meta_size(std::uint32_t width, std::uint32_t height) {
  return static_cast<std::uint32_t>(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) +
         width * height * 4;
}

// The most buffers a second the compositor may send: the pointer's place
// comes with each one, and each one costs the compositor work, a new
// frame's copy where the screen changed (headless mutter, the pointer
// moving: about a quarter of a core at 10 a second, half at 20, 89 % at 60;
// see BENCHMARKS.md). Ten follow a hand on the mouse closely enough to read
// a spot's numbers.
constexpr std::uint32_t kFramesPerSecond = 10;

class Cursor;

// One output's stream and the last place its metadata gave.
struct StreamReader {
  Cursor* owner = nullptr;
  PortalStream shared;
  pw_stream* stream = nullptr;
  spa_hook listener{};
  std::uint32_t pixel_width = 0;
  std::uint32_t pixel_height = 0;
  std::optional<LayoutPoint> position;

  // The output's area, counted on the stream in its pixels once the format
  // tells them.
  ScreenArea area() const {
    return {shared.x,
            shared.y,
            shared.width,
            shared.height,
            static_cast<double>(pixel_width),
            static_cast<double>(pixel_height)};
  }
};

class Cursor final : public PipeWireCursor {
 public:
  explicit Cursor(const PipeWireCalls& calls) : pw_(calls) {}
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  ~Cursor() override {
    for (auto& reader : readers_) {
      if (reader->stream != nullptr) pw_.stream_destroy(reader->stream);
    }
    if (core_ != nullptr) pw_.core_disconnect(core_);
    if (context_ != nullptr) pw_.context_destroy(context_);
    if (source_ != 0) g_source_remove(source_);
    if (loop_ != nullptr) {
      pw_loop_leave(loop_);
      pw_.loop_destroy(loop_);
    }
  }

  // Takes the descriptor over, connected or not.
  bool connect(int fd, const std::vector<PortalStream>& streams, std::string& why_not) {
    loop_ = pw_.loop_new(nullptr);
    if (loop_ == nullptr) {
      close(fd);
      why_not = "PipeWire made no loop";
      return false;
    }
    pw_loop_enter(loop_);
    // PipeWire's loop runs inside GLib's: its descriptor wakes the program.
    source_ = g_unix_fd_add(pw_loop_get_fd(loop_), G_IO_IN, on_loop_ready, this);
    context_ = pw_.context_new(loop_, nullptr, 0);
    if (context_ == nullptr) {
      close(fd);
      why_not = "PipeWire made no context";
      return false;
    }
    core_ = pw_.context_connect_fd(context_, fd, nullptr, 0);
    if (core_ == nullptr) {
      why_not = "the screen cast's PipeWire remote could not be reached";
      return false;
    }
    for (const PortalStream& shared : streams) {
      auto reader = std::make_unique<StreamReader>();
      reader->owner = this;
      reader->shared = shared;
      if (!connect_stream(*reader)) {
        why_not =
            "the screen cast's stream " + std::to_string(shared.node) + " could not be connected";
        return false;
      }
      readers_.push_back(std::move(reader));
    }
    return true;
  }

  std::optional<LayoutPoint> Position() const override {
    return holder_ != nullptr ? holder_->position : std::nullopt;
  }

  std::string why_not() const override { return why_not_; }

 private:
  static gboolean on_loop_ready(gint, GIOCondition, gpointer data) {
    pw_loop_iterate(static_cast<Cursor*>(data)->loop_, 0);
    return G_SOURCE_CONTINUE;
  }

  bool connect_stream(StreamReader& reader) {
    reader.stream =
        pw_.stream_new(core_, "clickloom-cursor",
                       pw_.properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                          "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (reader.stream == nullptr) return false;
    static const pw_stream_events events = stream_events();
    pw_.stream_add_listener(reader.stream, &reader.listener, &events, &reader);
    std::array<std::uint8_t, 1024> bytes{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Any size the compositor gives, the smallest first.
    spa_rectangle smallest{1, 1};
    spa_rectangle largest{16384, 16384};
    spa_fraction variable{0, 1};
    spa_fraction slowest{1, 1};
    spa_fraction wanted{kFramesPerSecond, 1};
    spa_pod_frame frame{};
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_add(
        &builder, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                               SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&smallest, &smallest, &largest),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&variable), SPA_FORMAT_VIDEO_maxFramerate,
        SPA_POD_CHOICE_RANGE_Fraction(&wanted, &slowest, &wanted), 0);
    const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));
    return pw_.stream_connect(reader.stream, PW_DIRECTION_INPUT, reader.shared.node,
                              PW_STREAM_FLAG_AUTOCONNECT, &format, 1) == 0;
  }

  static pw_stream_events stream_events() {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = on_state_changed;
    events.param_changed = on_param_changed;
    events.process = on_process;
    return events;
  }

  static void on_state_changed(void* data, pw_stream_state, pw_stream_state state,
                               const char* error) {
    auto* reader = static_cast<StreamReader*>(data);
    // A stream that ended (the desktop closed the screen cast, as GNOME
    // does when the screen locks) tells nothing more: its last place would
    // go stale.
    if (state != PW_STREAM_STATE_ERROR && state != PW_STREAM_STATE_UNCONNECTED) return;
    reader->position.reset();
    Cursor& owner = *reader->owner;
    if (owner.holder_ == reader) owner.holder_ = nullptr;
    if (state == PW_STREAM_STATE_ERROR)
      owner.why_not_ = std::string("the screen cast's stream failed: ") +
                       (error != nullptr ? error : "no reason given");
  }

  // Once the format is agreed: its pixel size, and the buffers asked with
  // the cursor's metadata and as few and as small as the compositor allows.
  static void on_param_changed(void* data, std::uint32_t id, const spa_pod* param) {
    auto* reader = static_cast<StreamReader*>(data);
    if (id != SPA_PARAM_Format || param == nullptr) return;
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) >= 0) {
      reader->pixel_width = info.size.width;
      reader->pixel_height = info.size.height;
    }
    std::array<std::uint8_t, 1024> bytes{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::array<const spa_pod*, 2> params{};
    spa_pod_frame frame{};
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta);
    spa_pod_builder_add(&builder, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
                        SPA_PARAM_META_size,
                        SPA_POD_CHOICE_RANGE_Int(cursor_meta_size(64, 64), cursor_meta_size(1, 1),
                                                 cursor_meta_size(384, 384)),
                        0);
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    spa_pod_builder_add(&builder, SPA_PARAM_BUFFERS_buffers, SPA_POD_CHOICE_RANGE_Int(2, 1, 8),
                        SPA_PARAM_BUFFERS_dataType,
                        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr)),
                        0);
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));
    reader->owner->pw_.stream_update_params(reader->stream, params.data(),
                                            static_cast<std::uint32_t>(params.size()));
  }

  // Every buffer tells where the pointer is on this output, or that it is
  // not there (an id of 0); the frame itself goes back unread.
  static void on_process(void* data) {
    auto* reader = static_cast<StreamReader*>(data);
    bool told = false;
    const PipeWireCalls& pw = reader->owner->pw_;
    for (pw_buffer* buffer = nullptr; (buffer = pw.stream_dequeue_buffer(reader->stream));) {
      const auto* cursor = static_cast<const spa_meta_cursor*>(
          spa_buffer_find_meta_data(buffer->buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
      if (cursor != nullptr) {
        told = true;
        if (spa_meta_cursor_is_valid(cursor)) {
          reader->position =
              layout_point_of(reader->area(), cursor->position.x, cursor->position.y);
        } else {
          reader->position.reset();
        }
      }
      pw.stream_queue_buffer(reader->stream, buffer);
    }
    if (!told) return;
    Cursor& owner = *reader->owner;
    if (reader->position) {
      owner.holder_ = reader;
    } else if (owner.holder_ == reader) {
      owner.holder_ = nullptr;
    }
  }

  const PipeWireCalls& pw_;
  pw_loop* loop_ = nullptr;
  guint source_ = 0;
  pw_context* context_ = nullptr;
  pw_core* core_ = nullptr;
  std::vector<std::unique_ptr<StreamReader>> readers_;
  const StreamReader* holder_ = nullptr;
  std::string why_not_;
};

}  // namespace

std::unique_ptr<PipeWireCursor> OpenPipeWireCursor(int fd, const std::vector<PortalStream>& streams,
                                                   std::string& why_not) {
  const PipeWireCalls* calls = pipewire();
  if (calls == nullptr) {
    close(fd);
    why_not = "the PipeWire client library (libpipewire-0.3.so.0) could not be loaded";
    return nullptr;
  }
  auto cursor = std::make_unique<Cursor>(*calls);
  if (!cursor->connect(fd, streams, why_not)) return nullptr;
  return cursor;
}

}  // namespace gtk_backend
