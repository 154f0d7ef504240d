#pragma once
// The parameter entry form: four fields checked as they are typed; Q quits, S starts over.

namespace lumenohm {

void enter_parameters();

}  // namespace lumenohm
