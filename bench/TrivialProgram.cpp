// The launch benchmark's baseline: a program that does nothing but is linked with the same
// libraries as the app, so that it pays the same loading.
int main() { return 0; }
