# The question screen of the reference: two rounded cards holding the alternatives and two share
# labels, styled like ours (DejaVu, red over blue on navy). Environment controls:
#   QUIT_FRAMES  frames before quitting (1)        TARGET_FPS  frame rate cap (none)
#   COUNT_UP     1: the shares count up from 0 with the same ease-out as ours, again every 60 frames
#   MARKS        frame numbers, comma separated: "mark=N" goes to stderr (unbuffered) at each
#   SCREENSHOT   PNG written at the last frame      BENCH_VERBOSE  ready / first-frame / quit times
extends Control

const FONT_DIR = "/usr/share/fonts/truetype/dejavu/"

var frames := 0
var quit_after := 1
var count_up := false
var marks := {}
var verbose := false
var shown := [0, 0]
var targets := [62, 38]

func _font(file: String, size: int) -> DynamicFont:
	var data := DynamicFontData.new()
	data.font_path = FONT_DIR + file
	var font := DynamicFont.new()
	font.font_data = data
	font.size = size
	return font

func _card(button: Button, colour: Color, text: String, font: DynamicFont) -> void:
	for state in ["normal", "hover", "pressed", "focus", "disabled"]:
		var box := StyleBoxFlat.new()
		box.bg_color = colour if state != "pressed" else colour.darkened(0.15)
		box.set_corner_radius_all(24)
		button.add_stylebox_override(state, box)
	button.add_font_override("font", font)
	button.text = text

func _ready() -> void:
	var e := OS.get_environment("QUIT_FRAMES")
	if e != "":
		quit_after = int(e)
	e = OS.get_environment("TARGET_FPS")
	if e != "":
		Engine.target_fps = int(e)
	count_up = OS.get_environment("COUNT_UP") == "1"
	for m in OS.get_environment("MARKS").split(",", false):
		marks[int(m)] = true
	verbose = OS.get_environment("BENCH_VERBOSE") != ""
	var bold := _font("DejaVuSans-Bold.ttf", 42)
	_card($Choice1, Color("#E5484D"), "Be able to fly", bold)
	_card($Choice2, Color("#3E63DD"), "Breathe underwater", bold)
	var big := _font("DejaVuSans-Bold.ttf", 96)
	for label in [$Share1, $Share2]:
		label.add_font_override("font", big)
		label.add_color_override("font_color", Color(1, 1, 1))
	_show()
	if verbose:
		print("ready_epoch_ms=", OS.get_system_time_msecs(), " ticks=", OS.get_ticks_msec())

func _show() -> void:
	$Share1.text = str(shown[0]) + "%"
	$Share2.text = str(shown[1]) + "%"

# One frame of our count-up: close a twelfth of the gap, at least 1.
func _step(i: int) -> void:
	var gap: int = targets[i] - shown[i]
	if gap > 0:
		shown[i] += gap / 12 if gap >= 12 else 1
	shown[i] = min(shown[i], targets[i])

func _process(_delta: float) -> void:
	frames += 1
	if verbose and frames == 1:
		print("frame1_epoch_ms=", OS.get_system_time_msecs(), " ticks=", OS.get_ticks_msec())
	if count_up:
		if frames % 60 == 0:
			shown = [0, 0]
		_step(0)
		_step(1)
		_show()
	elif frames == 1:
		shown = targets.duplicate()
		_show()
	if marks.has(frames):
		printerr("mark=", frames)
	if frames >= quit_after:
		var shot := OS.get_environment("SCREENSHOT")
		if shot != "":
			var img := get_viewport().get_texture().get_data()
			img.flip_y()
			img.save_png(shot)
		if verbose:
			print("quit_epoch_ms=", OS.get_system_time_msecs(), " frames=", frames)
		get_tree().quit()
