/* A QEMU TCG plugin that counts the guest instructions a program executes
 * and writes the running count each time one marked address is reached
 * (the entry of FlipBuffers: one line per displayed frame).
 *
 *   qemu-arm -plugin frame_counter.so,mark=0xADDRESS,out=FILE program ...
 *
 * FILE gets one decimal count per line: the instructions executed before
 * each arrival at the mark, then a last line "end COUNT" at exit. The
 * difference of two consecutive lines is one frame's instructions. Counting
 * is per translated block, added when the block starts, so an arrival's count
 * includes the block at the mark; every frame includes one such block, and
 * the differences are exact. */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qemu_plugin_api.h"

QEMU_PLUGIN_EXPORT int qemu_plugin_version = ZV_QEMU_PLUGIN_API_VERSION;

static uint64_t executed;
static uint64_t mark;
static FILE* out;

static void AtMark(unsigned int vcpu, void* userdata) {
  (void)vcpu;
  (void)userdata;
  fprintf(out, "%" PRIu64 "\n", executed);
}

static void OnTranslate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  const size_t count = qemu_plugin_tb_n_insns(tb);
  qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, count);
  for (size_t i = 0; i < count; ++i) {
    struct qemu_plugin_insn* insn = qemu_plugin_tb_get_insn(tb, i);
    if (qemu_plugin_insn_vaddr(insn) == mark) {
      qemu_plugin_register_vcpu_insn_exec_cb(insn, AtMark, QEMU_PLUGIN_CB_NO_REGS, NULL);
    }
  }
}

static void AtExit(qemu_plugin_id_t id, void* userdata) {
  (void)id;
  (void)userdata;
  fprintf(out, "end %" PRIu64 "\n", executed);
  fclose(out);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc,
                                           char** argv) {
  (void)info;
  const char* path = NULL;
  int marked = 0;
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "mark=", 5) == 0) {
      mark = strtoull(argv[i] + 5, NULL, 0);
      marked = 1;
    } else if (strncmp(argv[i], "out=", 4) == 0) {
      path = argv[i] + 4;
    } else {
      fprintf(stderr, "frame_counter: unknown argument '%s' (mark=ADDRESS, out=FILE)\n", argv[i]);
      return -1;
    }
  }
  if (!marked || path == NULL) {
    fprintf(stderr, "frame_counter: needs mark=ADDRESS and out=FILE\n");
    return -1;
  }
  out = fopen(path, "w");
  if (out == NULL) {
    fprintf(stderr, "frame_counter: cannot write %s\n", path);
    return -1;
  }
  qemu_plugin_register_vcpu_tb_trans_cb(id, OnTranslate);
  qemu_plugin_register_atexit_cb(id, AtExit, NULL);
  return 0;
}
