// The symbols of the starter library, drawn with the model's own shapes:
// arrows, flowchart shapes, electrical symbols and signs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/drawing.h"

namespace zel {

struct StarterItem {
  std::string category;  // the category folder
  std::string name;      // the item's name, without ".ai"
  std::unique_ptr<Drawing> drawing;
};

std::vector<StarterItem> StarterLibrary();

}  // namespace zel
