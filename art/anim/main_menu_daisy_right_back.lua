-- Small daisies behind the lupins in the bottom-right corner.
include("daisyclump")("anim/main_menu_daisy_right_back", "Flower_Right_Back", 84, 110, 47, 4)
