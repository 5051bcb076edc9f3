#pragma once

// Keyboard accelerators of a menu's captions, in any language: the letter or
// digit after a single "&" is the key that chooses the item, and "&&" shows
// one "&".

#include <string>
#include <string_view>
#include <vector>

namespace pexo {

// The captions of one menu, in their order, each with an accelerator where
// one can be found: a caption that already carries one keeps it; the others
// take, in turn, the first character starting a word that no earlier item
// of the menu uses, else any other letter or digit of theirs not used yet,
// else none. Letters are compared without case and accent ("Ť" takes the
// key of "T"), and a plain letter is taken before an accented one, so that
// every key is typed on a plain keyboard of the caption's language. A layout caption that still
// carries its text id ("Nova hra~2") waits for its translation unmarked.
std::vector<std::string> WithAccelerators(const std::vector<std::string>& captions);

// A caption as the menu shows it: without its accelerator mark.
std::string WithoutAccelerator(std::string_view caption);

}  // namespace pexo
