#pragma once
// How the graphics screen's picture reaches a terminal: one form per kind, each in its own
// file, each able to show the picture, take it off again and say what the way out must
// write for it. A new form is its file, which defines its make_..._form(), and a row in
// picture_form.cpp.
#include <memory>
#include <string>
#include <vector>

#include "backends/terminal/graphics/probe_answers.h"
#include "backends/terminal/graphics/raster_view.h"
#include "backends/terminal/picture_layout.h"
#include "backends/terminal/terminal_size.h"

namespace lumenohm {

// What every way out writes for the forms: `first` before everything else (an image's
// erase), `last` after the rest (a mode given back).
struct PictureWayOut {
  std::string first;
  std::string last;
};

class PictureForm {
 public:
  virtual ~PictureForm() = default;
  // True when the picture is an image over blank cells; false when the cells draw it.
  virtual bool draws_image() const = 0;
  // Writes the picture, from the top left, after the cells. `replacing`: an image this form
  // showed is still on the terminal.
  virtual void show(RasterView picture, TerminalSize size, const TerminalGraphics& graphics,
                    bool replacing, std::string& out) = 0;
  // Takes the image off the terminal as far as bytes alone can: what lives in the cells'
  // pixels goes only when they are all drawn afresh.
  virtual void erase(std::string& out) { (void)out; }
  // What the way out must write for this form; `current`: it is the form in use.
  virtual PictureWayOut way_out(bool current) const {
    (void)current;
    return {};
  }
  // The terminal was the user's for a while (a stop): the modes changed are its own again.
  virtual void terminal_reset() {}
};

// Every form, each with its state, kept for the whole run: a mode one of them changed is
// given back even after the answers chose another.
class PictureForms {
 public:
  PictureForms();
  PictureForm& operator[](GraphicsForm form);
  // The way out of every form, the one in use being `current`.
  PictureWayOut way_out(GraphicsForm current) const;
  void terminal_reset();

 private:
  struct Entry {
    GraphicsForm form;
    std::unique_ptr<PictureForm> picture;
  };
  std::vector<Entry> forms_;
};

}  // namespace lumenohm
