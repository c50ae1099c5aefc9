// Builds other than Windows free a replaced list where it was replaced.
#include "clickloom/list_freeing.hpp"

ListFreeing::~ListFreeing() = default;

void ListFreeing::Free(ActionList) {}
