// A floor of the benchmark: the cheapest program the C library starts, linked whole.
int main() {
    return 0;
}
