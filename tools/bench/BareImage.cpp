// wgqb-bench-bare-image PNG: the least a GTK program does to show a picture, as the yardstick for
// the launcher's artwork. An undecorated window of the picture's size, titled
// "wgqb-bench-bare-image", with the picture at its top-left corner.

#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: wgqb-bench-bare-image PNG\n");
    return 2;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "wgqb-bench-bare-image");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), gtk_image_new_from_file(argv[1]));
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
