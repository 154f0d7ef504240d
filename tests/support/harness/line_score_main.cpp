// Scores a drawn picture against the model's: line_score [options] PICTURE DRAWN
//   --area X,Y,W,H   the part of DRAWN that shows the 640x480 picture (default: all of it)
//   --find           find that part from the frame's blue (image forms)
//   --strokes        a shape's recall over its own strokes only, not all lines in its area
//   --min R          exit 1 when any region's recall or precision within 3 px is below R
//   --shapes         check each part's shape too (circuit_structure.h); exit 1 when one lacks it
//   --save FILE      write DRAWN as scored (640x480 PPM), to look at
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/harness/circuit_structure.h"
#include "tests/support/harness/line_score.h"

using namespace lumenohm::testing;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: line_score [--area X,Y,W,H | --find] [--strokes] [--min R] [--shapes] "
               "[--save FILE] "
               "PICTURE DRAWN\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Area> area;
  bool find = false, shapes = false;
  Recall recall = Recall::kArea;
  double min = -1;
  std::string save, paths[2];
  int npaths = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--find") {
      find = true;
    } else if (arg == "--shapes") {
      shapes = true;
    } else if (arg == "--strokes") {
      recall = Recall::kStrokes;
    } else if (arg == "--area" && i + 1 < argc) {
      Area a;
      if (std::sscanf(argv[++i], "%lf,%lf,%lf,%lf", &a.x, &a.y, &a.width, &a.height) != 4 ||
          a.width <= 0 || a.height <= 0)
        return usage();
      area = a;
    } else if (arg == "--min" && i + 1 < argc) {
      min = std::atof(argv[++i]);
    } else if (arg == "--save" && i + 1 < argc) {
      save = argv[++i];
    } else if (!arg.starts_with("--") && npaths < 2) {
      paths[npaths++] = arg;
    } else {
      return usage();
    }
  }
  if (npaths != 2) return usage();
  const Image picture = read_image(paths[0]);
  const Image shot = read_image(paths[1]);
  if (picture.width != 640 || picture.height != 480) {
    std::fprintf(stderr, "line_score: %s is not a 640x480 picture\n", paths[0].c_str());
    return 2;
  }
  if (shot.width == 0) {
    std::fprintf(stderr, "line_score: cannot read %s\n", paths[1].c_str());
    return 2;
  }
  if (find) {
    area = find_picture(shot);
    if (!area) {
      std::fprintf(stderr, "line_score: no picture frame in %s\n", paths[1].c_str());
      return 1;
    }
  }
  const Area used = area.value_or(Area{0, 0, double(shot.width), double(shot.height)});
  std::printf("picture at %.1f,%.1f size %.1fx%.1f of %dx%d\n", used.x, used.y, used.width,
              used.height, shot.width, shot.height);
  const Image drawn = resample(shot, used, 640, 480);
  if (!save.empty()) write_ppm(drawn, save);
  const auto scores = score_circuit(picture, drawn, recall);
  std::fputs(format_scores(scores).c_str(), stdout);
  bool ok = true;
  if (shapes) {
    const auto found = circuit_shapes(line_pixels(drawn, kDrawnContrast));
    std::fputs(format_shapes(found).c_str(), stdout);
    for (const PartShape& s : found) {
      if (s.ok) continue;
      std::printf("no shape: %.*s\n", int(s.part.size()), s.part.data());
      ok = false;
    }
  }
  if (min < 0) return ok ? 0 : 1;
  for (const RegionScore& s : scores)
    if (s.within3.recall < min || s.within3.precision < min) {
      std::printf("below %.2f within 3 px: %.*s\n", min, int(s.name.size()), s.name.data());
      ok = false;
    }
  return ok ? 0 : 1;
}
