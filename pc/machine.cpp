#include "pc/machine.h"

#include "pc/drive_c.h"

namespace lumenohm {

namespace {

// Until a back end is attached, and after the last one is gone: keys never come and the
// bell is silent.
class NullDevice : public Device {
 public:
  void present(const Screen&) override {}
  std::optional<Key> read_key(int) override { return std::nullopt; }
  void bell() override {}
};

NullDevice g_null_device;

}  // namespace

Machine::Machine() : device_(&g_null_device) {}

Machine& machine() {
  static Machine m;
  return m;
}

void Machine::power_on(const std::filesystem::path& data_directory) {
  screen_.reset(kTextMode);
  screen_.set_colors(kLightGrey, kBlack);
  screen_.show_cursor(false, false);
  pen_ = Point{};
  set_data_directory(data_directory);
}

DeviceAttachment::DeviceAttachment(Device& device) : previous_(machine().device_) {
  machine().device_ = &device;
}

DeviceAttachment::~DeviceAttachment() { machine().device_ = previous_; }

}  // namespace lumenohm
