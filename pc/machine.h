#pragma once
// The one emulated machine the console and graphics operations act on: the screen, the
// graphics pen and the back end that shows the screen and gives the keys.
#include <filesystem>

#include "pc/device.h"
#include "pc/point.h"
#include "pc/screen.h"

namespace lumenohm {

class Machine {
 public:
  Machine();

  Screen& screen() { return screen_; }
  Device& device() { return *device_; }
  // Where the last drawing command left off; the next path starts there.
  Point& pen() { return pen_; }

  // Back to the power-on state: text mode, cleared, colours 7 on 0, no cursor, pen at
  // (0,0), and drive C: on `data_directory`, or, when it is empty, on the folder found from
  // the executable (a test may have moved it). The device stays attached.
  void power_on(const std::filesystem::path& data_directory = {});

 private:
  friend class DeviceAttachment;

  Screen screen_;
  Point pen_;
  Device* device_;  // never null: the null device when no back end is attached
};

Machine& machine();

inline Screen& screen() { return machine().screen(); }
inline Device& device() { return machine().device(); }
// For tests and fuzzers, which start every case from power-on, data directory included.
inline void reset_machine() { machine().power_on(); }

// Attaches a back end (not owned) for the object's lifetime; on destruction the device that
// was attached before comes back, so the outermost attachment leaves the null device, which
// shows nothing and has no keys.
class DeviceAttachment {
 public:
  explicit DeviceAttachment(Device& device);
  ~DeviceAttachment();
  DeviceAttachment(const DeviceAttachment&) = delete;
  DeviceAttachment& operator=(const DeviceAttachment&) = delete;

 private:
  Device* previous_;
};

}  // namespace lumenohm
