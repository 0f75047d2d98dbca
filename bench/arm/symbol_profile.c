/* A QEMU TCG plugin that attributes the guest instructions executed inside a
 * window of displayed frames to the functions of the program's symbol table.
 *
 *   qemu-arm -plugin symbol_profile.so,mark=0xADDRESS,symbols=FILE,from=N,to=M,out=OUT ...
 *
 * mark is the entry of FlipBuffers (one arrival per displayed frame), as for
 * frame_counter.c. FILE holds one function a line, "ADDRESS SIZE NAME" with
 * the address and size in hexadecimal (what `nm -S -C` prints, less the type
 * letter). Instructions are counted between the N-th and the M-th arrival at
 * the mark (M 0: to the exit), the frames frame_counter.c's window N..M
 * measures. OUT gets "total COUNT" and then "COUNT NAME" for every function
 * that executed any, in no particular order; instructions outside every
 * listed function are counted under "(unlisted)".
 *
 * Each translated block is cut into runs of consecutive instructions of one
 * function, and each run adds its length to that function's counter when
 * its first instruction executes; the counters are copied at the two marks
 * and the differences written at exit. */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qemu_plugin_api.h"

QEMU_PLUGIN_EXPORT int qemu_plugin_version = ZV_QEMU_PLUGIN_API_VERSION;

struct Symbol {
  uint64_t address;
  uint64_t size;
  char* name;
};

static struct Symbol* symbols;
static size_t symbol_count;
/* One counter per symbol, the last one for instructions outside them all. */
static uint64_t* counters;
static uint64_t* at_from;
static uint64_t* at_to;
static uint64_t mark;
static uint64_t from_frame;
static uint64_t to_frame;
static uint64_t arrivals;
static int window_closed;
static const char* out_path;

static int ByAddress(const void* a, const void* b) {
  const struct Symbol* x = a;
  const struct Symbol* y = b;
  return x->address < y->address ? -1 : x->address > y->address;
}

static int ReadSymbols(const char* path) {
  FILE* file = fopen(path, "r");
  if (file == NULL) {
    fprintf(stderr, "symbol_profile: cannot read %s\n", path);
    return -1;
  }
  size_t capacity = 0;
  char line[4096];
  while (fgets(line, sizeof line, file) != NULL) {
    char* end = NULL;
    const uint64_t address = strtoull(line, &end, 16);
    if (end == line || *end != ' ') continue;
    char* size_end = NULL;
    const uint64_t size = strtoull(end + 1, &size_end, 16);
    if (size_end == end + 1 || *size_end != ' ' || size == 0) continue;
    char* name = size_end + 1;
    name[strcspn(name, "\n")] = '\0';
    if (symbol_count == capacity) {
      capacity = capacity ? capacity * 2 : 4096;
      struct Symbol* grown = realloc(symbols, capacity * sizeof *symbols);
      if (grown == NULL) {
        fclose(file);
        return -1;
      }
      symbols = grown;
    }
    symbols[symbol_count].address = address;
    symbols[symbol_count].size = size;
    symbols[symbol_count].name = strdup(name);
    ++symbol_count;
  }
  fclose(file);
  qsort(symbols, symbol_count, sizeof *symbols, ByAddress);
  return 0;
}

/* The index of the symbol holding ADDRESS, or symbol_count. */
static size_t SymbolAt(uint64_t address) {
  size_t low = 0;
  size_t high = symbol_count;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (symbols[middle].address <= address) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  /* low is the first symbol above the address; the one before may hold it. */
  if (low > 0 && address - symbols[low - 1].address < symbols[low - 1].size) return low - 1;
  return symbol_count;
}

static void AtMark(unsigned int vcpu, void* userdata) {
  (void)vcpu;
  (void)userdata;
  ++arrivals;
  const size_t bytes = (symbol_count + 1) * sizeof *counters;
  if (arrivals == from_frame) memcpy(at_from, counters, bytes);
  if (arrivals == to_frame) {
    memcpy(at_to, counters, bytes);
    window_closed = 1;
  }
}

static void OnTranslate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  const size_t count = qemu_plugin_tb_n_insns(tb);
  size_t run_start = 0;
  size_t run_symbol = 0;
  for (size_t i = 0; i <= count; ++i) {
    struct qemu_plugin_insn* insn = i < count ? qemu_plugin_tb_get_insn(tb, i) : NULL;
    const uint64_t address = insn != NULL ? qemu_plugin_insn_vaddr(insn) : 0;
    const size_t symbol = insn != NULL ? SymbolAt(address) : (size_t)-1;
    if (i > 0 && symbol != run_symbol) {
      qemu_plugin_register_vcpu_insn_exec_inline(qemu_plugin_tb_get_insn(tb, run_start),
                                                 QEMU_PLUGIN_INLINE_ADD_U64,
                                                 &counters[run_symbol], i - run_start);
    }
    if (i == 0 || symbol != run_symbol) {
      run_start = i;
      run_symbol = symbol;
    }
    if (insn != NULL && address == mark) {
      qemu_plugin_register_vcpu_insn_exec_cb(insn, AtMark, QEMU_PLUGIN_CB_NO_REGS, NULL);
    }
  }
}

static void AtExit(qemu_plugin_id_t id, void* userdata) {
  (void)id;
  (void)userdata;
  const size_t bytes = (symbol_count + 1) * sizeof *counters;
  if (!window_closed) {
    if (to_frame != 0) {
      fprintf(stderr, "symbol_profile: %" PRIu64 " frames displayed, the window ends at %" PRIu64
              "\n", arrivals, to_frame);
    }
    memcpy(at_to, counters, bytes);
  }
  if (arrivals < from_frame) memcpy(at_from, at_to, bytes);
  FILE* out = fopen(out_path, "w");
  if (out == NULL) {
    fprintf(stderr, "symbol_profile: cannot write %s\n", out_path);
    return;
  }
  uint64_t total = 0;
  for (size_t i = 0; i <= symbol_count; ++i) total += at_to[i] - at_from[i];
  fprintf(out, "total %" PRIu64 "\n", total);
  for (size_t i = 0; i <= symbol_count; ++i) {
    const uint64_t executed = at_to[i] - at_from[i];
    if (executed == 0) continue;
    fprintf(out, "%" PRIu64 " %s\n", executed, i < symbol_count ? symbols[i].name : "(unlisted)");
  }
  fclose(out);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc,
                                           char** argv) {
  (void)info;
  const char* symbols_path = NULL;
  int marked = 0;
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "mark=", 5) == 0) {
      mark = strtoull(argv[i] + 5, NULL, 0);
      marked = 1;
    } else if (strncmp(argv[i], "symbols=", 8) == 0) {
      symbols_path = argv[i] + 8;
    } else if (strncmp(argv[i], "from=", 5) == 0) {
      from_frame = strtoull(argv[i] + 5, NULL, 10);
    } else if (strncmp(argv[i], "to=", 3) == 0) {
      to_frame = strtoull(argv[i] + 3, NULL, 10);
    } else if (strncmp(argv[i], "out=", 4) == 0) {
      out_path = argv[i] + 4;
    } else {
      fprintf(stderr, "symbol_profile: unknown argument '%s'\n", argv[i]);
      return -1;
    }
  }
  if (!marked || symbols_path == NULL || out_path == NULL) {
    fprintf(stderr, "symbol_profile: needs mark=ADDRESS, symbols=FILE and out=FILE\n");
    return -1;
  }
  if (ReadSymbols(symbols_path) != 0) return -1;
  counters = calloc(symbol_count + 1, sizeof *counters);
  at_from = calloc(symbol_count + 1, sizeof *counters);
  at_to = calloc(symbol_count + 1, sizeof *counters);
  if (counters == NULL || at_from == NULL || at_to == NULL) return -1;
  qemu_plugin_register_vcpu_tb_trans_cb(id, OnTranslate);
  qemu_plugin_register_atexit_cb(id, AtExit, NULL);
  return 0;
}
