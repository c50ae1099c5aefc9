// Linked with every object of the portable core and nothing else: when a core
// file calls anything beyond the standard library, this program fails to link.
int main() { return 0; }
