#include <cstdio>

int main()
{
    std::puts("tessaly: the game is not built yet.");
    return 0;
}
