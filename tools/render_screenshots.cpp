// Renders the title screen, the filled-in entry form and the result of the typical
// calculation to PNG, through the program's own screen model: render_screenshots DIR
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "app/program.h"
#include "backends/run_attached.h"
#include "pc/display_picture.h"
#include "pc/palette.h"
#include "pc/program_exit.h"
#include "png/png_writer.h"

namespace lumenohm {
namespace {

// Types the typical calculation and keeps the screen as it stood at each wait.
class Typist : public Device {
 public:
  explicit Typist(const std::string& keys) : keys_(keys.begin(), keys.end()) {}
  void present(const Screen& s) override { last_ = s; }
  std::optional<Key> read_key(int) override {
    shots_.push_back(last_);
    if (keys_.empty()) throw ProgramExit{1};
    const char c = keys_.front();
    keys_.pop_front();
    return char_key(static_cast<std::uint8_t>(c));
  }
  void bell() override {}
  const std::vector<Screen>& shots() const { return shots_; }

 private:
  std::deque<char> keys_;
  Screen last_;
  std::vector<Screen> shots_;
};

bool save(const Screen& s, const std::string& path) {
  const std::string png =
      s.mode() == kGraphicsMode
          ? palette_png(kWidth, kHeight, s.raster(), kPalette)
          : palette_png(kWidth, kTextPictureHeight, picture_indices(s), kPalette);
  if (!write_file(path, png)) {
    std::fprintf(stderr, "render_screenshots: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace
}  // namespace lumenohm

int main(int argc, char** argv) {
  using namespace lumenohm;
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_screenshots DATA_DIR OUT_DIR\n");
    return 2;
  }
  // Title: Enter; form: empty drop, 12 V, empty current, tolerance 5; then N.
  Typist typist("\r\r12\r\r5\rn");
  start_attached(typist, {.program = run_program, .data_directory = argv[1]});
  const std::vector<Screen>& shots = typist.shots();
  const std::string out = argv[2];
  bool saved = save(shots.front(), out + "/title.png");
  saved = save(shots[shots.size() - 2], out + "/form.png") && saved;  // before the last Enter
  saved = save(shots.back(), out + "/result.png") && saved;
  return saved ? 0 : 1;
}
