// The program of a layer check: it links one module's every object with the
// modules below it, and does nothing.
int main()
{
    return 0;
}
