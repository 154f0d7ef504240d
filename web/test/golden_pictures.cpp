// The pictures the page must show, from the native build: for each case of key_cases.txt
// (a name, a tab, the keys), the display picture at the wait after the last key, written as
// NAME.picture for the page's tests.
//   golden_pictures DATA_DIR CASES_FILE OUT_DIR
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "app/program.h"
#include "backends/run_attached.h"
#include "cycle/cycle_state.h"
#include "pc/display_picture.h"
#include "pc/palette.h"
#include "pc/pc_keys.h"

namespace lumenohm {
namespace {

struct ScriptDone {};

// Keys as the page's tests write them: text, and {Name} for a named key.
std::deque<Key> parse_keys(std::string_view script) {
  std::deque<Key> keys;
  while (!script.empty()) {
    const std::size_t open = script.find('{');
    for (const Key& k : text_keys(script.substr(0, open))) keys.push_back(k);
    if (open == std::string_view::npos) break;
    const std::size_t close = script.find('}', open);
    const std::optional<Key> named = pc_key_named(script.substr(open + 1, close - open - 1));
    if (!named) throw std::runtime_error("unknown key in " + std::string(script));
    keys.push_back(*named);
    script.remove_prefix(close + 1);
  }
  return keys;
}

class Typist : public Device {
 public:
  explicit Typist(std::deque<Key> keys) : keys_(std::move(keys)) {}
  void present(const Screen& s) override { last_ = s; }
  std::optional<Key> read_key(int) override {
    if (keys_.empty()) throw ScriptDone{};
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void bell() override {}
  const Screen& last() const { return last_; }

 private:
  std::deque<Key> keys_;
  Screen last_;
};

// A header of text lines (size, palette, cursor box or "none"), then the palette indices.
void write_picture(const Screen& s, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "lumenohm-picture " << kWidth << ' ' << picture_height(s) << '\n';
  for (const Rgb& c : kPalette) out << int{c.r} << ' ' << int{c.g} << ' ' << int{c.b} << ' ';
  out << '\n';
  if (const std::optional<CursorBox> box = cursor_box(s))
    out << "cursor " << box->x << ' ' << box->y << ' ' << box->width << ' ' << box->height << ' '
        << box->colour << '\n';
  else out << "cursor none\n";
  const std::vector<std::uint8_t> pixels = picture_indices(s);
  out.write(reinterpret_cast<const char*>(pixels.data()),
            static_cast<std::streamsize>(pixels.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace
}  // namespace lumenohm

int main(int argc, char** argv) {
  using namespace lumenohm;
  if (argc != 4) {
    std::fprintf(stderr, "usage: golden_pictures DATA_DIR CASES_FILE OUT_DIR\n");
    return 2;
  }
  std::ifstream cases(argv[2]);
  std::string line;
  int written = 0;
  try {
    while (std::getline(cases, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t tab = line.find('\t');
      const std::string name = line.substr(0, tab);
      cycle_state() = CycleState{};
      Typist typist(parse_keys(tab == std::string::npos ? "" : line.substr(tab + 1)));
      try {
        start_attached(typist, {.program = run_program, .data_directory = argv[1]});
        std::fprintf(stderr, "golden_pictures: %s: the program ended first\n", name.c_str());
        return 1;
      } catch (const ScriptDone&) {
      }
      write_picture(typist.last(), std::string(argv[3]) + "/" + name + ".picture");
      ++written;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "golden_pictures: %s\n", e.what());
    return 1;
  }
  if (written == 0) {
    std::fprintf(stderr, "golden_pictures: no cases in %s\n", argv[2]);
    return 1;
  }
  return 0;
}
