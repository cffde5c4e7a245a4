// The "Change names" box of the time-string panel's Edit buttons: one name
// of a column and its weight, for each selected name in turn.
#pragma once
#include <string>

enum class NameChange {
    // "Keep": this name stays as it is.
    Keep,
    // "Change settings": the texts are to be applied.
    Change,
    // The box was closed (close box, Escape): no further names are asked.
    Stop
};

// Shows the box with the name and the weight text (bytes of the document).
// With Change, *name and *weight hold the texts as the fields give them: a
// field the user left as it was gives back the very bytes it was filled
// with.
NameChange AskNameAndWeight(std::string* name, std::string* weight);
