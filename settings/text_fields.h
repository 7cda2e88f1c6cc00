// Cutting a text into fields at a one-byte delimiter.
#pragma once

#include <string>
#include <string_view>

// The n-th field (from 1) of text cut at delimiter: the text after the (n-1)-th
// delimiter up to the n-th delimiter or the end. n = 0, n beyond the last field and
// a field between two adjacent delimiters give an empty text.
std::string GetField(std::string_view text, char delimiter, int n);
