/*
 * Builds one object per row of a table and keeps them all, so that lookup, the way out and a
 * terminal reset work on the same long-lived states.
 */
#include "backends/terminal/picture_form.h"

#include <stdexcept>

namespace lumenohm {

// Each defined in the form's own file.
std::unique_ptr<PictureForm> make_cell_form();
std::unique_ptr<PictureForm> make_sixel_form();
std::unique_ptr<PictureForm> make_kitty_form();

namespace {

struct FormRow {
  GraphicsForm form;
  std::unique_ptr<PictureForm> (*make)();
};

constexpr FormRow kFormRows[] = {
    {GraphicsForm::kCells, make_cell_form},
    {GraphicsForm::kSixel, make_sixel_form},
    {GraphicsForm::kKitty, make_kitty_form},
};

}  // namespace

PictureForms::PictureForms() {
  for (const FormRow& row : kFormRows) forms_.push_back({row.form, row.make()});
}

PictureForm& PictureForms::operator[](GraphicsForm form) {
  for (Entry& entry : forms_)
    if (entry.form == form) return *entry.picture;
  // Reached only when a GraphicsForm value has no row in kFormRows.
  throw std::logic_error("a picture form without its row");
}

PictureWayOut PictureForms::way_out(GraphicsForm current) const {
  PictureWayOut all;
  for (const Entry& entry : forms_) {
    const PictureWayOut one = entry.picture->way_out(entry.form == current);
    // Forms not in use add their part too: a sixel mode changed earlier is still given back while
    // kitty is current.
    all.first += one.first;
    all.last += one.last;
  }
  return all;
}

void PictureForms::terminal_reset() {
  for (Entry& entry : forms_) entry.picture->terminal_reset();
}

}  // namespace lumenohm
