/* The floor of the decode figure: the host's own libjpeg-turbo, native, on the
 * same frame, with the engine's settings (BGRX out, one reused buffer).
 * Prints one JSON line: {"width", "height", "reused_ms" (median)}.
 *   native_jpeg_decode FRAME.jpg [RUNS]
 * Built by bench/run-bench.sh with the host's compiler. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <jpeglib.h>

/* Reads a clock that wall-time changes do not step, so differences between two readings hold; 2 s
   and 500000 ns give 2000.5. */
static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Two 0-or-1 tests give the sign; returning x - y as int would truncate a 0.3 ms difference to
   equality. */
static int compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* Sets up a fresh decompressor per call but keeps `*pixels`: a null one is allocated, a later call
   writes into the same block, so each call must decode a frame of the same dimensions. */
static void decode(const unsigned char* jpeg, unsigned long size, unsigned char** pixels,
                   unsigned* width, unsigned* height) {
  struct jpeg_decompress_struct info;
  struct jpeg_error_mgr error;
  /* The library's standard handler ends the process on a fatal error, hence no failure result
     here. */
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg, size);
  jpeg_read_header(&info, TRUE);
  /* Must follow jpeg_read_header, which sets the default output format, and precede
     jpeg_start_decompress, which fixes it. */
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  if (!*pixels) *pixels = malloc((size_t)info.output_width * info.output_height * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = *pixels + (size_t)info.output_scanline * info.output_width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  *width = info.output_width;
  *height = info.output_height;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: native_jpeg_decode FRAME.jpg [RUNS]\n");
    return 2;
  }
  FILE* file = fopen(argv[1], "rb");
  if (!file) return 1;
  fseek(file, 0, SEEK_END);
  const long size = ftell(file);
  fseek(file, 0, SEEK_SET);
  unsigned char* jpeg = malloc(size);
  if (fread(jpeg, 1, size, file) != (size_t)size) return 1;
  fclose(file);
  const int runs = argc > 2 && atoi(argv[2]) > 0 ? atoi(argv[2]) : 50;
  unsigned char* pixels = NULL;
  unsigned width = 0, height = 0;
  /* Untimed: allocates the buffer, so the timed runs measure reuse alone. */
  decode(jpeg, size, &pixels, &width, &height);
  double* times = malloc(sizeof(double) * runs);
  for (int i = 0; i < runs; ++i) {
    const double start = now_ms();
    decode(jpeg, size, &pixels, &width, &height);
    times[i] = now_ms() - start;
  }
  /* Sorted so that the middle element is the median; 50 runs give index 25, the upper of the two
     middle ones. */
  qsort(times, runs, sizeof(double), compare);
  printf("{\"width\": %u, \"height\": %u, \"reused_ms\": %.3f}\n", width, height, times[runs / 2]);
  return 0;
}
