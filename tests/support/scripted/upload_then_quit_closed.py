"""A server that takes the file and closes the connection instead of
answering "quit"."""
from scripted import serve, take_upload

serve(take_upload)
