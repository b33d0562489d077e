// The font files compiled into the program. Each file is included once; the
// four names of the squared display face share one copy of its bytes.
// Symbols: qm_font_<name>_begin and qm_font_<name>_end around each file.

  .section .rodata.qm_fonts, "a"

  .macro qm_font name, file
  .balign 16
  .global qm_font_\name\()_begin
  .global qm_font_\name\()_end
qm_font_\name\()_begin:
  .incbin "\file"
qm_font_\name\()_end:
  .endm

  qm_font play_regular, "fonts/Play-Regular.ttf"
  qm_font play_bold, "fonts/Play-Bold.ttf"
  qm_font noto_mono_thin, "fonts/NotoSansMono-Thin.ttf"
  qm_font noto_mono_light, "fonts/NotoSansMono-Light.ttf"
  qm_font noto_mono_regular, "fonts/NotoSansMono-Regular.ttf"
  qm_font noto_mono_semibold, "fonts/NotoSansMono-SemiBold.ttf"
  qm_font noto_mono_bold, "fonts/NotoSansMono-Bold.ttf"
  qm_font source_code_pro_regular, "fonts/SourceCodePro-Regular.ttf"
  qm_font source_code_pro_bold, "fonts/SourceCodePro-Bold.ttf"
  qm_font orbitron_regular, "fonts/Orbitron-Regular.ttf"

  .section .note.GNU-stack, "", @progbits
