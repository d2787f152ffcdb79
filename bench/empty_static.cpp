// A floor of the benchmark: the cheapest program the C library starts, statically linked.
int main() {
    return 0;
}
